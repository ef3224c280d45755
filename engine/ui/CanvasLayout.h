#pragma once
// The user interface's layout as drawing and taps both see it:
//   CanvasMapping  how canvas pixels meet a window of any size: the 1080 x 1920 reference canvas is
//                  scaled to match the window's width or height, whichever is tighter, and then
//                  grows along the other side to cover the whole window
//   UiElement      one element's rectangle, its pose on the canvas, what its canvas groups say and
//                  the rectangle its RectMasks clip it to
//   WalkCanvas     every active element in drawing order: each root in creation order, its subtree
//                  depth first, parents before children, children in order
// A root is an active object with a RectTransform and no RectTransform above it. An element's pose
// is its Transform's local scale (x, y) and z rotation (Euler z, degrees, counter-clockwise) about
// its pivot point, on top of the poses of the elements above it. Objects without a RectTransform
// inside a tree pass their parent's rectangle and pose on to their children and are not visited.
// Does not: draw (engine/render/CanvasRenderer) or take taps (UiInput).

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <array>
#include <span>
#include <vector>

namespace engine {

class Engine;

/// Canvas pixels to window pixels: scale = min(width / 1080, height / 1920), so the reference
/// canvas always fits; the canvas is then as large as the window at that scale (at least 1080 x
/// 1920: 1080 x 2400 at 9:20, about 3413 x 1920 at 16:9) and starts at the window's corner. Roots
/// are laid out in the whole canvas, so anchors pin elements to the window's edges.
/// Drawing, taps and layout all take it from the engine's input screen size (Current).
struct CanvasMapping {
    float scale = 0.5f;       ///< window pixels per canvas pixel
    glm::vec2 offset{0.0f};   ///< the window pixel of the canvas's bottom-left corner
    glm::vec2 size = RectTransform::kReferenceSize;  ///< the canvas, canvas pixels

    static CanvasMapping ForScreen(glm::ivec2 pixels);
    /// The mapping for the screen size the engine's input reports this frame.
    static CanvasMapping Current(Engine& engine);
    glm::vec2 ToScreen(glm::vec2 canvas) const { return offset + canvas * scale; }
    glm::vec2 ToCanvas(glm::vec2 pixel) const { return (pixel - offset) / scale; }
};

struct UiElement {
    GameObject* object = nullptr;
    const RectTransform* rectTransform = nullptr;  ///< null while passing through an object without one
    UiRect rect;               ///< the rectangle as laid out, before any pose
    glm::mat3 pose{1.0f};      ///< 2D affine: a point of the laid-out canvas to where it shows
    float alpha = 1.0f;        ///< product of the alphas of every enabled canvas group here and above
    bool interactable = true;  ///< no enabled group here or above says otherwise
    bool blocksRaycasts = true;
    bool clipped = false;      ///< a RectMask above limits it to `clip`
    UiRect clip;               ///< where it may show and take taps, canvas pixels as shown

    glm::vec2 Place(glm::vec2 point) const {
        const glm::vec3 p = pose * glm::vec3(point, 1.0f);
        return {p.x, p.y};
    }
    /// The corners of `r` (a part of the rectangle) as shown, counter-clockwise from the bottom left.
    std::array<glm::vec2, 4> Corners(const UiRect& r) const;
    /// Whether a canvas point falls on the rectangle as shown (rotated and scaled) and inside the clip.
    bool Covers(glm::vec2 canvasPoint) const;
    /// The axis-aligned bounds of the element's rectangle as shown.
    UiRect ShownBounds() const;
};

/// True for an active live object with a RectTransform and none on the objects above it.
bool IsCanvasRoot(const GameObject& object);
/// Every root of the loaded objects, in drawing order (SortCanvasRoots).
void FindCanvasRoots(const Engine& engine, std::vector<GameObject*>& out);
/// Puts roots found in creation order into drawing order: by RectTransform::sortingOrder, creation
/// order among equals.
void SortCanvasRoots(std::vector<GameObject*>& roots);

namespace detail {
UiElement RootElement(GameObject& root, const UiRect& canvas);
UiElement ChildElement(const UiElement& parent, GameObject& child);

template <class Visit>
void WalkElement(const UiElement& element, Visit& visit) {
    // visit returns false to leave the element's subtree out.
    if (element.rectTransform && !visit(element)) return;
    for (Transform* child : element.object->transform().children()) {
        GameObject& object = child->gameObject();
        if (!object.activeSelf() || !object.alive()) continue;
        WalkElement(ChildElement(element, object), visit);
    }
}
}  // namespace detail

/// Calls visit(const UiElement&) for every active element under the roots in drawing order; when
/// visit returns false the element's children are left out.
template <class Visit>
void WalkCanvas(std::span<GameObject* const> roots, Visit&& visit) {
    if (roots.empty()) return;
    const UiRect canvas{glm::vec2(0.0f), CanvasMapping::Current(roots.front()->engine()).size};
    for (GameObject* root : roots) detail::WalkElement(detail::RootElement(*root, canvas), visit);
}

}  // namespace engine
