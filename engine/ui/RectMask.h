#pragma once
// RectMask: clips the user interface under this element to the element's rectangle. What lies
// below it is drawn only inside the rectangle (the renderer passes the clip on to the backend,
// which scissors) and takes taps only there, so a list's cells scrolled out of its viewport can
// neither show nor be pressed. Masks inside masks clip to where their rectangles meet. A turned or
// scaled mask clips to the upright bounds of its rectangle as shown.
// Does not: clip the element's own picture, or by a sprite's shape.

#include "engine/core/Component.h"

namespace engine {

class RectMask final : public Component {
    RR_COMPONENT(RectMask)
};

}  // namespace engine
