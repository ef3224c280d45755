#pragma once
// FullscreenSync: keeps a window's full screen in step with the player's setting. Each frame the
// window's hook calls Frame with whether the player pressed the toggle (F11, Alt+Enter): a press
// flips the setting (so it is remembered), and a setting that differs from what the window was last
// given goes to the window through `setWindow`. A window that refuses is logged once per change.
// Does not: know SDL (the window is behind the function), or read keys.

#include <functional>
#include <optional>
#include <utility>

namespace rr {

class FullscreenSync {
public:
    /// Puts the window in full screen or back; false when it could not.
    using SetWindow = std::function<bool(bool fullscreen)>;
    explicit FullscreenSync(SetWindow setWindow) : setWindow_(std::move(setWindow)) {}

    void Frame(bool togglePressed);
    /// What the window was last asked for; none before the first frame.
    std::optional<bool> applied() const { return applied_; }

private:
    SetWindow setWindow_;
    std::optional<bool> applied_;
};

}  // namespace rr
