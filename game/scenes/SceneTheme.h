#pragma once
// SceneTheme: holds the theme of the scene's level, so that every gameplay object made in the scene
// (the first and each rebuilt one) points at the same record, and the accent of its look.

#include "engine/core/Component.h"
#include "game/gameplay/ThemeSetting.h"

#include <glm/glm.hpp>

namespace rr::scenes {

class SceneTheme final : public engine::Component {
    RR_COMPONENT(SceneTheme)
public:
    ThemeSetting theme;
    /// The colour of the theme's interface highlights (the progress bar, the stars).
    glm::vec4 uiAccent{1.0f};
};

}  // namespace rr::scenes
