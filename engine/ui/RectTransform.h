#pragma once
// RectTransform: where a user-interface element sits on the canvas (CanvasLayout.h: the 1080 x 1920
// reference canvas grown to the window's shape): anchors (fractions of the parent's rectangle), a
// pivot (fraction of its own), an offset of the pivot from the anchors and a size. The object's Transform still carries its rotation and scale (a punch
// scales the Transform).
// Does not: draw or lay out children by itself; rect() works the rectangle out when asked.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

/// A rectangle in canvas pixels, origin at the bottom left.
struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

class RectTransform final : public Component {
    RR_COMPONENT(RectTransform)
public:
    void Fields(FieldVisitor& v) override;
    /// The canvas a layout is designed on; the canvas is never smaller on either side.
    static constexpr glm::vec2 kReferenceSize{1080.0f, 1920.0f};

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};  ///< pivot offset from the anchor point, canvas pixels
    glm::vec2 sizeDelta{100.0f};       ///< size beyond the anchors' span, canvas pixels
    /// On a canvas root: roots of a higher order are drawn over (and take taps before) those of a
    /// lower one; roots of one order keep the order they were made in. Ignored below a root.
    int sortingOrder = 0;

    /// This element's rectangle on the canvas: the nearest RectTransform among the parents gives the
    /// parent rectangle (none: the whole canvas at the engine's current screen size).
    UiRect rect() const;
    /// The rectangle this element has inside the parent rectangle `parent` (what rect() works out
    /// once it has found the parent's).
    UiRect RectIn(const UiRect& parent) const;
};

}  // namespace engine
