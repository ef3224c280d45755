#pragma once
// SceneTheme: holds the theme of the scene's level, so that every gameplay object made in the scene
// (the first and each rebuilt one) points at the same record.

#include "engine/core/Component.h"
#include "game/gameplay/ThemeSetting.h"

namespace rr::scenes {

class SceneTheme final : public engine::Component {
    RR_COMPONENT(SceneTheme)
public:
    ThemeSetting theme;
};

}  // namespace rr::scenes
