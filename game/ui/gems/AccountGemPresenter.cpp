#include "game/ui/gems/AccountGemPresenter.h"

#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

#include <string>

// Placeholder bodies so that the home screen builds before the gem effect lands; replaced whole.
namespace rr {

void AccountGemPresenter::PlayEffectIfNeeded() { UpdateUI(false); }

void AccountGemPresenter::UpdateUI(bool) {
    if (txtGemCount) txtGemCount->text = std::to_string(_currentGem);
}

void AccountGemPresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("gem", gem);
    v.Reference("txtGemCount", txtGemCount);
    v.Value("gemEffectMagnitude", gemEffectMagnitude);
}

}  // namespace rr
