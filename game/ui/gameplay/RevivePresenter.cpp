#include "game/ui/gameplay/RevivePresenter.h"

#include "engine/core/GameObject.h"

namespace rr {

void RevivePresenter::Show() {
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
}

void RevivePresenter::Hide() {
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

bool RevivePresenter::isShown() const { return gameObject().activeSelf(); }

}  // namespace rr
