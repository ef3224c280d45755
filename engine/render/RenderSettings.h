#pragma once
// RenderSettings: the scene-wide look that cameras share: the fog switch and its colour and range.
// One set for the process (as there is one engine at a time), reached through current().
// Does not: draw.

#include <glm/glm.hpp>

namespace engine {

struct RenderSettings {
    bool fog = false;
    glm::vec4 fogColor{0.75f, 0.8f, 0.9f, 1.0f};
    float fogStartDistance = 20.0f;  ///< world units from the camera where fog begins
    float fogEndDistance = 120.0f;   ///< where it hides everything
    glm::vec4 ambientLight{0.45f, 0.45f, 0.5f, 1.0f};

    static RenderSettings& current();
};

}  // namespace engine
