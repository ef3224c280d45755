#include "game/ui/gameplay/GameplayPresenter.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

#include <string>

namespace rr {
namespace {

engine::Tween PunchStep(engine::Transform& text, float scale) {
    engine::Tween step = engine::tween::Scale(text, scale, GameplayPresenter::kPunchStepDuration);
    step.SetEase(engine::Ease::InOutSine);
    return step;
}

// Each step starts when the one before completes, so completing the running step without its
// callback ends the whole punch there.
void Punch(engine::Transform& text) {
    engine::tween::Complete(text.gameObject(), false);
    PunchStep(text, 1.1f).OnComplete([&text] { PunchStep(text, 0.95f).OnComplete([&text] { PunchStep(text, 1.0f); }); });
}

}  // namespace

void GameplayPresenter::Awake() {
    if (txtScore) txtScore->text = std::to_string(_currentScore);
}

void GameplayPresenter::UpdateScore(std::int32_t newValue) {
    _currentScore = newValue;
    if (!txtScore) return;
    txtScore->text = std::to_string(_currentScore);
    Punch(txtScore->transform());
}

void GameplayPresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("txtScore", txtScore);
}

}  // namespace rr
