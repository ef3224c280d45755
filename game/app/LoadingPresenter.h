#pragma once
// LoadingPresenter: the loading screen's text. It follows the awaitor's progress, moving the shown
// percentage up toward the last reported value at 0.7 per second (down at once), and animates one
// to three dots: "Loading (42%) .. Please wait". Before the first frame it shows "Loading ...".

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/OwnedConnection.h"

#include <cstdint>

namespace engine {
class Text;
}

namespace rr {

class DependenciesAwaitor;

class LoadingPresenter final : public engine::Component {
    RR_COMPONENT(LoadingPresenter)

public:
    engine::Ref<DependenciesAwaitor> dependenciesAwaitor;  ///< scene data
    engine::Ref<engine::Text> txtPercent;                  ///< scene data: the label

    /// The awaitor's progress: the fraction the shown value moves toward.
    void UpdateProgress(float percent) { _targetPercent = percent; }

    float currentPercent() const { return _currentPercent; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    float _currentPercent = 0.0f;
    float _targetPercent = 0.0f;
    float _percentSpeed = 0.7f;  ///< fraction per second
    float _elapsedTime = 0.0f;   ///< dot animation clock
    float _dotAnimSpeed = 5.0f;
    std::int32_t _maxDotCount = 3;
    OwnedConnection _progress;
};

}  // namespace rr
