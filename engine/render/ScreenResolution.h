#pragma once
// ScreenResolution: the resolution the game asks to render at, inside its window. Until one is
// set the render resolution is the window's drawable size. A set resolution is kept within the
// window (a larger one renders at the window's pixels: the window is never drawn above its own
// resolution) and keeps its own aspect only as far as the window allows: each side is capped
// separately. The Renderer draws the 3D passes at this resolution (times the quality level's
// scale) and stretches them over the window.
// One for the process, reached through current(), as RenderSettings is.
// Does not: change the window's size or the desktop's mode; full screen is only remembered.

#include <glm/glm.hpp>

#include <optional>

namespace engine {

class ScreenResolution {
public:
    static ScreenResolution& current();

    /// Asks for `width` x `height`; sides below 1 are taken as 1.
    void SetResolution(int width, int height, bool fullScreen);
    /// Back to the window's own resolution.
    void Reset();

    const std::optional<glm::ivec2>& asked() const { return asked_; }
    bool fullScreen() const { return fullScreen_; }
    /// The render resolution for a window of `drawable` pixels.
    glm::ivec2 For(glm::ivec2 drawable) const;

private:
    std::optional<glm::ivec2> asked_;
    bool fullScreen_ = false;
};

}  // namespace engine
