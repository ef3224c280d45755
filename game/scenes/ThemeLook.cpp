#include "game/scenes/ThemeLook.h"

#include "engine/render/RenderSettings.h"

namespace rr::scenes {
namespace {

ThemeLook MeadowLook() {
    // A bright day: a light blue sky fading to a warm pale horizon, a soft warm sun behind the
    // camera, and a light haze far away in the horizon's colour.
    ThemeLook look;
    look.themeName = "Meadow";
    look.skyTopColor = {0.38f, 0.64f, 0.96f, 1.0f};
    look.skyBottomColor = {1.0f, 0.92f, 0.78f, 1.0f};
    look.fog = true;
    look.fogColor = {0.96f, 0.91f, 0.82f, 1.0f};
    look.fogStartDistance = 35.0f;
    look.fogEndDistance = 110.0f;
    look.lightDirection = glm::normalize(glm::vec3(0.3f, -0.85f, 0.45f));
    look.lightColor = {1.0f, 0.94f, 0.82f, 1.0f};
    look.ambientLight = {0.56f, 0.6f, 0.68f, 1.0f};
    look.uiAccent = {1.0f, 0.84f, 0.25f, 1.0f};
    return look;
}

ThemeLook NightLook() {
    // A deep indigo sky turning purple at the horizon, cool moonlight from the right, and a purple
    // fog that closes in nearer than the day's haze.
    ThemeLook look;
    look.themeName = "Night";
    look.skyTopColor = {0.05f, 0.04f, 0.2f, 1.0f};
    look.skyBottomColor = {0.3f, 0.13f, 0.42f, 1.0f};
    look.fog = true;
    look.fogColor = {0.24f, 0.12f, 0.36f, 1.0f};
    look.fogStartDistance = 28.0f;
    look.fogEndDistance = 90.0f;
    look.lightDirection = glm::normalize(glm::vec3(-0.4f, -0.8f, 0.4f));
    look.lightColor = {0.62f, 0.74f, 1.0f, 1.0f};
    look.ambientLight = {0.24f, 0.24f, 0.4f, 1.0f};
    look.uiAccent = {0.35f, 0.92f, 1.0f, 1.0f};
    return look;
}

}  // namespace

const ThemeLook& ThemeLookFor(const std::string& themeName) {
    static const ThemeLook meadow = MeadowLook();
    static const ThemeLook night = NightLook();
    return themeName == night.themeName ? night : meadow;
}

void ApplyThemeLook(const ThemeLook& look) {
    engine::RenderSettings& settings = engine::RenderSettings::current();
    settings.fog = look.fog;
    settings.fogColor = look.fogColor;
    settings.fogStartDistance = look.fogStartDistance;
    settings.fogEndDistance = look.fogEndDistance;
    settings.ambientLight = look.ambientLight;
    settings.lightDirection = look.lightDirection;
    settings.lightColor = look.lightColor;
    settings.skyTopColor = look.skyTopColor;
    settings.skyBottomColor = look.skyBottomColor;
}

}  // namespace rr::scenes
