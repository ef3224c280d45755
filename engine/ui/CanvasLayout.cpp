/*
 * Turns a tree of objects into UiElements that carry a laid-out rectangle, a pose, a clip and the
 * inherited group state. FindCanvasRoots gives the roots in sorting order, RootElement starts each
 * tree, and ChildElement derives a child from its parent's finished element, so the walk must go
 * from parent to child. Rectangles stay unturned in layout space; the pose carries them onto the
 * canvas, and Covers goes the other way for hit tests.
 */
#include "engine/ui/CanvasLayout.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Folds the enabled canvas groups of one object into the element's alpha and switches.
void ApplyGroups(const GameObject& object, UiElement& element) {
    for (const auto& c : object.components()) {
        const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        if (!group || !group->enabled()) continue;
        element.alpha *= group->alpha;
        // A switch turned off higher up stays off: no group further down can turn it on again.
        element.interactable = element.interactable && group->interactable;
        element.blocksRaycasts = element.blocksRaycasts && group->blocksRaycasts;
    }
}

// Where two clip rectangles meet (empty, min above max, when they do not).
UiRect Meet(const UiRect& a, const UiRect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

// Lays the element out in `parentRect` and turns and scales it about its pivot.
void Place(UiElement& element, const RectTransform& rectTransform, const UiRect& parentRect, const glm::mat3& parentPose) {
    element.rectTransform = &rectTransform;
    element.rect = rectTransform.RectIn(parentRect);
    const Transform& t = element.object->transform();
    const glm::vec2 scale(t.localScale());
    const bool turned = t.localRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // An element neither turned nor scaled takes its parent's pose as it is, which saves the
    // trigonometry and a matrix product.
    if (scale == glm::vec2(1.0f) && !turned) {
        element.pose = parentPose;
        return;
    }
    // The pivot is a fraction of the rectangle: 0.5, 0.5 in one from (100, 100) to (300, 200) is
    // the point (200, 150).
    const glm::vec2 pivot = element.rect.min + rectTransform.pivot * element.rect.size();
    // Only the turn about z counts; tilts about x and y are ignored.
    const float radians = turned ? glm::radians(t.localEulerAngles().z) : 0.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // p -> pivot + R * S * (p - pivot), as a column-major affine matrix.
    glm::mat3 local(1.0f);
    local[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    local[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    // This offset keeps the pivot in place: at scale 2 and pivot x 200 it is -400 + 200 = -200,
    // and 2 * 200 - 200 is 200 again.
    const glm::vec2 moved = glm::vec2(local[0]) * -pivot.x + glm::vec2(local[1]) * -pivot.y + pivot;
    local[2] = glm::vec3(moved, 1.0f);
    // The element's own turn applies first, then those of its ancestors.
    element.pose = parentPose * local;
}

}  // namespace

CanvasMapping CanvasMapping::ForScreen(glm::ivec2 pixels) {
    // At least one pixel a side, so a 0 by 0 window cannot make the scale zero and the division
    // below meaningless.
    const glm::vec2 size(std::max(1, pixels.x), std::max(1, pixels.y));
    CanvasMapping m;
    // The smaller ratio lets the whole reference area fit. A screen 2 times the reference width
    // and 3 times its height gets scale 2 and a canvas 1.5 times the reference height.
    m.scale = std::min(size.x / RectTransform::kReferenceSize.x, size.y / RectTransform::kReferenceSize.y);
    m.offset = glm::vec2(0.0f);
    // The side that set the scale comes out at the reference exactly, rounding aside.
    m.size = glm::max(size / m.scale, RectTransform::kReferenceSize);
    return m;
}

CanvasMapping CanvasMapping::Current(Engine& engine) {
    const Input& input = engine.input();
    return ForScreen({input.screenWidth(), input.screenHeight()});
}

std::array<glm::vec2, 4> UiElement::Corners(const UiRect& r) const {
    return {Place(r.min), Place({r.max.x, r.min.y}), Place(r.max), Place({r.min.x, r.max.y})};
}

UiRect UiElement::ShownBounds() const {
    const auto corners = Corners(rect);
    // The box is upright even for a turned element: a 100 by 100 square at 45 degrees gives about
    // 141 by 141.
    UiRect out{corners[0], corners[0]};
    for (const glm::vec2& c : corners) {
        out.min = glm::min(out.min, c);
        out.max = glm::max(out.max, c);
    }
    return out;
}

bool UiElement::Covers(glm::vec2 canvasPoint) const {
    // The clip is in canvas coordinates, so it is tested before the point is taken back through
    // the pose.
    if (clipped && !clip.Contains(canvasPoint)) return false;
    // Back into the laid-out canvas; a pose scaled to nothing covers nothing.
    const float det = glm::determinant(pose);
    // Written as a negation so that a NaN determinant is turned away too.
    if (!(std::fabs(det) > 1e-12f)) return false;
    const glm::vec3 local = glm::inverse(pose) * glm::vec3(canvasPoint, 1.0f);
    return rect.Contains({local.x, local.y});
}

bool IsCanvasRoot(const GameObject& object) {
    if (object.isTemplate() || !object.alive() || !object.GetComponent<RectTransform>()) return false;
    if (!object.activeInHierarchy()) return false;
    // The walk goes to the top, so a plain object in between does not make a nested RectTransform
    // a root.
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<RectTransform>()) return false;
    return true;
}

void FindCanvasRoots(const Engine& engine, std::vector<GameObject*>& out) {
    out.clear();
    for (const auto& object : engine.objects())
        if (IsCanvasRoot(*object)) out.push_back(object.get());
    SortCanvasRoots(out);
}

void SortCanvasRoots(std::vector<GameObject*>& roots) {
    // Every entry must have a RectTransform, as IsCanvasRoot ensures; there is no null check.
    const auto order = [](const GameObject* root) { return root->GetComponent<RectTransform>()->sortingOrder; };
    // An insertion sort: stable, in place (it runs every frame and must not allocate), and a
    // handful of roots, almost always already in order, is its best case.
    for (std::size_t i = 1; i < roots.size(); ++i) {
        GameObject* root = roots[i];
        const int key = order(root);
        std::size_t j = i;
        // The strict comparison keeps equal orders in place. With 0, 2, 1 the 2 moves up one and
        // the 1 lands after the 0.
        for (; j > 0 && order(roots[j - 1]) > key; --j) roots[j] = roots[j - 1];
        roots[j] = root;
    }
}

namespace detail {

UiElement RootElement(GameObject& root, const UiRect& canvas) {
    UiElement element;
    element.object = &root;
    // Objects above the root add only their groups; their position, turn and scale do not reach
    // the canvas.
    for (const Transform* t = root.transform().parent(); t; t = t->parent()) ApplyGroups(t->gameObject(), element);
    ApplyGroups(root, element);
    if (const auto* rectTransform = root.GetComponent<RectTransform>())
        Place(element, *rectTransform, canvas, glm::mat3(1.0f));
    else
        element.rect = canvas;
    return element;
}

UiElement ChildElement(const UiElement& parent, GameObject& child) {
    UiElement element;
    element.object = &child;
    element.alpha = parent.alpha;
    element.interactable = parent.interactable;
    element.blocksRaycasts = parent.blocksRaycasts;
    element.clipped = parent.clipped;
    element.clip = parent.clip;
    // A mask clips the children, not its own element, and nested masks only narrow the clip: x 0
    // to 100 met with 50 to 200 leaves 50 to 100.
    if (parent.rectTransform) {
        const auto* mask = parent.object->GetComponent<RectMask>();
        if (mask && mask->enabled()) {
            const UiRect bounds = parent.ShownBounds();
            element.clip = parent.clipped ? Meet(parent.clip, bounds) : bounds;
            element.clipped = true;
        }
    }
    ApplyGroups(child, element);
    if (const auto* rectTransform = child.GetComponent<RectTransform>()) {
        Place(element, *rectTransform, parent.rect, parent.pose);
    } else {
        // A child without a RectTransform passes its parent's layout on unchanged.
        element.rect = parent.rect;
        element.pose = parent.pose;
    }
    return element;
}

}  // namespace detail
}  // namespace engine
