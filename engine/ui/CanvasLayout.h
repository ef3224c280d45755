#pragma once
// The user interface's layout as drawing and taps both see it:
//   CanvasMapping  where the 1080 x 1920 reference canvas sits in a window of any size
//   UiElement      one element's rectangle, its pose on the canvas and what its canvas groups say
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

/// Reference-canvas pixels to window pixels: the largest uniform scale that shows the whole canvas
/// (min(width / 1080, height / 1920)), centred in the window.
struct CanvasMapping {
    float scale = 0.5f;       ///< window pixels per canvas pixel
    glm::vec2 offset{0.0f};   ///< the window pixel of the canvas's bottom-left corner

    static CanvasMapping ForScreen(glm::ivec2 pixels);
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

    glm::vec2 Place(glm::vec2 point) const {
        const glm::vec3 p = pose * glm::vec3(point, 1.0f);
        return {p.x, p.y};
    }
    /// The corners of `r` (a part of the rectangle) as shown, counter-clockwise from the bottom left.
    std::array<glm::vec2, 4> Corners(const UiRect& r) const;
    /// Whether a canvas point falls on the rectangle as shown (rotated and scaled).
    bool Covers(glm::vec2 canvasPoint) const;
};

/// True for an active live object with a RectTransform and none on the objects above it.
bool IsCanvasRoot(const GameObject& object);
/// Every root of the loaded objects, in creation order.
void FindCanvasRoots(const Engine& engine, std::vector<GameObject*>& out);

namespace detail {
UiElement RootElement(GameObject& root);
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
    for (GameObject* root : roots) detail::WalkElement(detail::RootElement(*root), visit);
}

}  // namespace engine
