#pragma once
// RenderSettings: the scene-wide look that cameras share: the fog switch and its colour and range,
// the light and the sky.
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
    /// The sun: the direction its light travels (world space) and its colour.
    glm::vec3 lightDirection{0.35f, -1.0f, 0.45f};
    glm::vec4 lightColor{1.0f, 0.97f, 0.9f, 1.0f};
    /// The sky behind everything, a vertical gradient from the top of the screen to the bottom.
    glm::vec4 skyTopColor{0.35f, 0.55f, 0.9f, 1.0f};
    glm::vec4 skyBottomColor{0.85f, 0.9f, 1.0f, 1.0f};

    static RenderSettings& current();
};

}  // namespace engine
