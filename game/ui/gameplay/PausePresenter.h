#pragma once
// PausePresenter: the pause overlay, shown while the composer holds the game paused. The overlay
// has a Settings button (added when the presenter wakes) that opens the settings screen over it as
// soon as a finger goes down on it, before the level sees the touch (a touch resumes the level).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class Button;
}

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

    /// The overlay's Settings button; null without an overlay.
    engine::Button* settingsButton() const { return _settings.get(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void OpenSettingsIfPressed();

    engine::Ref<engine::Button> _settings;
    int _pressHook = 0;
    std::vector<engine::GameObject*> _roots;  // reused by the press test
};

}  // namespace rr
