#pragma once
// PausePresenter: the pause overlay, shown while the composer holds the game paused, and the short
// countdown ("3", "2", "1" in its text) that leads from a held pause back into play. The countdown
// runs on the unscaled clock (the game's clock stands still while paused) and starts over from the
// overlay's own words when the window goes away meanwhile. The overlay has a Settings button
// (added when the presenter wakes) that opens the settings screen over it as soon as a finger goes
// down on it, before the level sees the touch (a touch resumes the level).
// Does not: pause or resume the level itself (the composer does; the countdown calls it back).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
}

namespace rr {

class PausePresenter final : public engine::Component {
    RR_COMPONENT(PausePresenter)
public:
    engine::Ref<engine::GameObject> canvasPause;  ///< scene data: the overlay
    engine::Ref<engine::Text> txtPause;           ///< scene data: the overlay's words; the countdown shows here
    float countdownStepSeconds = 0.8f;            ///< how long each number shows

    /// Listeners of the composer's pause and resume events.
    void OnGamePaused() { ShowIfNeeded(); }
    void OnGameUnPaused() { HideIfNeeded(); }
    void ShowIfNeeded();
    void HideIfNeeded();

    /// Counts down on the overlay, then calls `done` (once). A countdown already running is replaced.
    void StartCountdown(std::function<void()> done);
    bool countingDown() const { return static_cast<bool>(done_); }
    /// The number showing, 0 when none.
    int countdownNumber() const { return shownNumber_; }
    /// The overlay's Settings button; null without an overlay.
    engine::Button* settingsButton() const { return _settings.get(); }

    static constexpr int kCountdownFrom = 3;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void StopCountdown();
    void ShowNumber(int number);
    void OpenSettingsIfPressed();

    std::function<void()> done_;
    float elapsed_ = 0.0f;
    int shownNumber_ = 0;
    std::string restingText_;  // the overlay's words, put back when a countdown ends
    engine::Ref<engine::Button> _settings;
    int _pressHook = 0;
    std::vector<engine::GameObject*> _roots;  // reused by the press test
};

}  // namespace rr
