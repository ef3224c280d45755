/*
 * Shows a timed banner and then hands control back. Show stores the callback, fills in the title
 * and stars and starts HideLater, which waits, hides the object and runs that callback.
 */
#include "game/ui/gameplay/LevelCompleteBanner.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <utility>

namespace rr {

void LevelCompleteBanner::Show(int stars, std::function<void()> then) {
    _then = std::move(then);
    if (txtTitle) txtTitle->text = kText;
    for (std::size_t i = 0; i < imgStars.size(); ++i)
        if (imgStars[i]) imgStars[i]->gameObject().SetActive(static_cast<int>(i) < stars);
    gameObject().SetActive(true);
    StartCoroutine(HideLater());
}

bool LevelCompleteBanner::isShown() const { return gameObject().activeInHierarchy(); }

engine::Routine LevelCompleteBanner::HideLater() {
    co_await engine::WaitForSeconds{kShownSeconds};
    gameObject().SetActive(false);
    // Emptying the member before the call lets the callback start another Show without its new
    // callback being wiped.
    if (auto then = std::exchange(_then, {})) then();
}

void LevelCompleteBanner::Fields(engine::FieldVisitor& v) {
    v.Reference("txtTitle", txtTitle);
    v.Reference("imgStars", imgStars);
}

}  // namespace rr
