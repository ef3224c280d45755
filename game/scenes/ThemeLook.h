#pragma once
// ThemeLook: how a shipped theme looks beyond its decoration tiles: the sky, the fog, the light of
// the sun or the moon, the ambient light, and the accent colour the interface may use with it.
// The camera sits about 7 units behind and 4 above the runner and notes come from up to about 60
// units ahead, so the fog begins past the nearest 25 to 35 units and hides only what lies past the
// notes (80 to 110 units).
// Does not: read files (the looks are the game's own, fixed here) or draw.

#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace rr::scenes {

struct ThemeLook {
    std::string_view themeName;
    /// The sky, from the top of the screen to the horizon.
    glm::vec4 skyTopColor{1.0f};
    glm::vec4 skyBottomColor{1.0f};
    bool fog = false;
    glm::vec4 fogColor{1.0f};
    float fogStartDistance = 0.0f;  ///< world units from the camera
    float fogEndDistance = 0.0f;
    /// The direction the light travels (world space, unit length) and its colour.
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
    glm::vec4 lightColor{1.0f};
    glm::vec4 ambientLight{0.5f};
    /// The interface's accent on this theme (the HUD's gold by day).
    glm::vec4 uiAccent{1.0f};
};

/// The look of a theme by its name ("Meadow", "Night"); any other name gets the Meadow look.
const ThemeLook& ThemeLookFor(const std::string& themeName);

/// Makes `look` the scene-wide look that every camera renders with (engine::RenderSettings).
void ApplyThemeLook(const ThemeLook& look);

}  // namespace rr::scenes
