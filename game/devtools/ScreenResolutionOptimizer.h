#pragma once
// ScreenResolutionOptimizer: lowers the render resolution when it is made, to spare slow devices:
// the width becomes `desiredWidth` and the height keeps the screen's shape (desiredWidth x height /
// width, in integer arithmetic), full screen. It logs "Screen Resolution 1 = W x H" before and
// "Screen Resolution 2 = W x H" after. The resolution is our window's render resolution
// (engine::ScreenResolution), never the desktop's; a window smaller than it keeps its own pixels.
// Does not: raise the resolution back, or run again when the window is resized.

#include "engine/core/Component.h"

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

namespace rr {

class ScreenResolutionOptimizer final : public engine::Component {
    RR_COMPONENT(ScreenResolutionOptimizer)
public:
    std::int32_t desiredWidth = 900;

    /// The resolution for a screen of `width` x `height` pixels; none for a screen without pixels.
    static std::optional<glm::ivec2> Reduced(std::int32_t desiredWidth, std::int32_t width, std::int32_t height);

protected:
    void Awake() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace rr
