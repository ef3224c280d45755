#pragma once
// HomeScreenPass: a returning player's way from the home screen into the level, for runs that play
// without a person (the headless game, the window's autopilot, rr-tool simulate with a returning
// player's folder). It looks for the object named kPlayCurrentSongButtonName under the canvas root
// kHomeCanvasName, waits until a tap at its centre would reach its Button (the cover fades first;
// UiInput::ButtonAt tells), taps there through the run's input (TapOverInput) and runs frames until
// the level the button opens has run its first frame. A home screen that never offers the button,
// or a tap that opens no level, ends the pass with an error that says which, within a time limit.
// Does not: choose a song (the button plays the current one), click buttons directly, or play the
// level.

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Engine;
class UiInput;
}  // namespace engine

namespace rr {

class TapOverInput;

class HomeScreenPass {
public:
    /// `ui` is the run's own tap handling (the window's); without one the pass makes its own for
    /// as long as it runs, so that the tap goes through a real hit test headless too.
    HomeScreenPass(engine::Engine& engine, TapOverInput& input, engine::UiInput* ui);
    ~HomeScreenPass();
    HomeScreenPass(const HomeScreenPass&) = delete;
    HomeScreenPass& operator=(const HomeScreenPass&) = delete;

    /// Game seconds (unscaled) the pass may take before it gives up.
    static constexpr double kMaxSeconds = 20.0;

    /// Runs frames from the home screen until the gameplay scene has run its first frame. False,
    /// with error() set, when the button never takes a tap, the tap opens no level or the game quits.
    /// `onTap` runs just before the finger goes down.
    bool PlayCurrentSong(const std::function<void()>& onTap = {});
    const std::string& error() const { return error_; }

private:
    struct Target;
    Target FindButton();

    engine::Engine& engine_;
    TapOverInput& input_;
    std::unique_ptr<engine::UiInput> ownUi_;
    engine::UiInput* ui_;
    std::string error_;
};

}  // namespace rr
