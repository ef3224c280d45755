#pragma once
// RectTransformExtension: layout helpers over rectangle transforms: copy a layout, fill the parent,
// the bounds of an element as shown, and its rectangle in screen pixels.
// "World" here is the reference canvas (pixels, origin at the bottom left), where elements are laid
// out and posed; screen rectangles are in window pixels with the origin at the top left.
// Does not: lay out children or move anything by itself.

#include "engine/render/Bounds.h"

#include <glm/vec3.hpp>

#include <array>

namespace engine {
class RectTransform;
}

namespace rr {

/// A rectangle in screen pixels, (x, y) its top-left corner.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class RectTransformExtension {
public:
    /// Anchor minimum, anchor maximum, pivot, offset minimum and offset maximum, in that order.
    static void CopyFrom(engine::RectTransform& target, const engine::RectTransform& source);
    /// Anchors (0, 0) to (1, 1), pivot (0.5, 0.5), both offsets 0: the element fills its parent.
    static void SetAsFull(engine::RectTransform& target);
    /// The axis-aligned box around the element's four corners as shown on the canvas (z 0).
    static engine::Bounds GetRectTransformBounds(const engine::RectTransform& transform);
    /// The element's rectangle on the screen: its size scaled by its world scale, placed by its pivot.
    static ScreenRect ToScreenSpace(const engine::RectTransform& transform);

    // Offsets of the rectangle's corners from its anchors (reference pixels).
    static glm::vec2 OffsetMin(const engine::RectTransform& rect);
    static glm::vec2 OffsetMax(const engine::RectTransform& rect);
    static void SetOffsetMin(engine::RectTransform& rect, glm::vec2 offset);
    static void SetOffsetMax(engine::RectTransform& rect, glm::vec2 offset);

    /// Shared by GetRectTransformBounds: the corners of the element asked last.
    static std::array<glm::vec3, 4> WorldCorners;
};

}  // namespace rr
