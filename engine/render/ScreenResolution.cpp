/*
 * Keeps an optional asked-for size and caps it to the window whenever the render size is wanted.
 */
#include "engine/render/ScreenResolution.h"

#include <algorithm>

namespace engine {

ScreenResolution& ScreenResolution::current() {
    static ScreenResolution resolution;
    return resolution;
}

void ScreenResolution::SetResolution(int width, int height, bool fullScreen) {
    asked_ = glm::ivec2(std::max(1, width), std::max(1, height));
    fullScreen_ = fullScreen;
}

void ScreenResolution::Reset() {
    asked_.reset();
    fullScreen_ = false;
}

glm::ivec2 ScreenResolution::For(glm::ivec2 drawable) const {
    const glm::ivec2 window = glm::max(drawable, glm::ivec2(1));
    // Each side is capped alone: 1280 by 720 asked in a 1000 by 800 window gives 1000 by 720.
    return asked_ ? glm::min(*asked_, window) : window;
}

}  // namespace engine
