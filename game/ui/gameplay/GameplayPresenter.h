#pragma once
// GameplayPresenter: the running score of the HUD. Each new score shows at once and punches the
// text: up to 1.1, down to 0.95, back to 1, 0.075 s each; a score arriving mid-punch cuts the punch
// short where its current step ends and starts a new one from there.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace engine {
class Text;
}

namespace rr {

class GameplayPresenter final : public engine::Component {
    RR_COMPONENT(GameplayPresenter)
public:
    static constexpr float kPunchStepDuration = 0.075f;  ///< seconds of each of the three steps

    engine::Ref<engine::Text> txtScore;  ///< scene data

    /// Listener of the score event.
    void UpdateScore(std::int32_t newValue);
    std::int32_t currentScore() const { return _currentScore; }

protected:
    void Awake() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    std::int32_t _currentScore = 0;
};

}  // namespace rr
