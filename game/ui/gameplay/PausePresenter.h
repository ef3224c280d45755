#pragma once
// PausePresenter: the pause overlay, shown while the composer holds the game paused.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rr {

class PausePresenter final : public engine::Component {
    RR_COMPONENT(PausePresenter)
public:
    engine::Ref<engine::GameObject> canvasPause;  ///< scene data: the overlay

    /// Listeners of the composer's pause and resume events.
    void OnGamePaused() { ShowIfNeeded(); }
    void OnGameUnPaused() { HideIfNeeded(); }
    void ShowIfNeeded();
    void HideIfNeeded();

protected:
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace rr
