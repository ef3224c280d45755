#pragma once
// Image: a user-interface picture: a sprite tinted by a colour (the plain colour without a sprite),
// optionally filled only in part (a radial or horizontal fill, for timers and bars), showing the
// part of the picture its uvRect names (a scrolling pattern moves it).
// Does not: load the sprite (the renderer looks the name up).

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

class Image final : public Component {
    RR_COMPONENT(Image)
public:
    void Fields(FieldVisitor& v) override;
    enum class FillMethod { None, Horizontal, Radial360 };

    std::string sprite;           ///< sprite asset name; empty: plain colour
    glm::vec4 color{1.0f};        ///< linear, each 0 to 1
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;      ///< 0 to 1, when fillMethod is not None
    /// The part of the picture shown, in uv units: (x, y) of its bottom left, (z, w) its width and
    /// height; the whole picture by default. Set by code.
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    bool raycastTarget = false;   ///< takes taps (buttons set it)
};

}  // namespace engine
