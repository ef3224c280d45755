/*
 * Converts between two ways of stating a rectangle and measures elements as laid out. The offset
 * functions translate anchoredPosition and sizeDelta, which depend on the pivot, to and from the
 * corners' distances from the anchors; CopyFrom and SetAsFull write layouts through them.
 * GetRectTransformBounds and ToScreenSpace instead read the result of layout, which ElementOf
 * works out afresh from the root on each call.
 */
#include "game/ui/shared/RectTransformExtension.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace rr {
namespace {

// The element of `rect` as the canvas lays it out: walked down from its root.
engine::UiElement ElementOf(const engine::RectTransform& rect) {
    std::vector<engine::GameObject*> chain;
    for (engine::Transform* t = &rect.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
    // The root is the topmost object with a RectTransform.
    while (!chain.back()->GetComponent<engine::RectTransform>()) chain.pop_back();
    const engine::UiRect canvas{glm::vec2(0.0f), engine::CanvasMapping::Current(rect.gameObject().engine()).size};
    engine::UiElement element = engine::detail::RootElement(*chain.back(), canvas);
    // The chain runs from the element up, so it is read backwards, parents before children; + 1
    // skips the root, already laid out.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) element = engine::detail::ChildElement(element, **it);
    return element;
}

}  // namespace

std::array<glm::vec3, 4> RectTransformExtension::WorldCorners{};

// With position 100, size 200 and pivot 0.25 the lower edge is 100 - 50 = 50 and the upper 100 +
// 150 = 250.
glm::vec2 RectTransformExtension::OffsetMin(const engine::RectTransform& rect) {
    return rect.anchoredPosition - rect.sizeDelta * rect.pivot;
}

glm::vec2 RectTransformExtension::OffsetMax(const engine::RectTransform& rect) {
    return rect.anchoredPosition + rect.sizeDelta * (glm::vec2(1.0f) - rect.pivot);
}

void RectTransformExtension::SetOffsetMin(engine::RectTransform& rect, glm::vec2 offset) {
    // Read before sizeDelta changes, since the opposite corner must stay put: moving the lower
    // edge from 50 to 70 with the upper at 250 and pivot 0.25 gives size 180 and position 115.
    const glm::vec2 max = OffsetMax(rect);
    rect.sizeDelta = max - offset;
    rect.anchoredPosition = offset + rect.sizeDelta * rect.pivot;
}

void RectTransformExtension::SetOffsetMax(engine::RectTransform& rect, glm::vec2 offset) {
    const glm::vec2 min = OffsetMin(rect);
    rect.sizeDelta = offset - min;
    rect.anchoredPosition = min + rect.sizeDelta * rect.pivot;
}

void RectTransformExtension::CopyFrom(engine::RectTransform& target, const engine::RectTransform& source) {
    target.anchorMin = source.anchorMin;
    target.anchorMax = source.anchorMax;
    // Must be set before the offsets, which are worked out with the target's pivot.
    target.pivot = source.pivot;
    SetOffsetMin(target, OffsetMin(source));
    SetOffsetMax(target, OffsetMax(source));
}

void RectTransformExtension::SetAsFull(engine::RectTransform& target) {
    target.anchorMin = {0.0f, 0.0f};
    target.anchorMax = {1.0f, 1.0f};
    target.pivot = {0.5f, 0.5f};
    SetOffsetMin(target, {0.0f, 0.0f});
    SetOffsetMax(target, {0.0f, 0.0f});
}

engine::Bounds RectTransformExtension::GetRectTransformBounds(const engine::RectTransform& transform) {
    const engine::UiElement element = ElementOf(transform);
    const auto corners = element.Corners(element.rect);
    // Overwrites the shared corners, so a caller must read them before the next call.
    for (std::size_t i = 0; i < 4; ++i) WorldCorners[i] = glm::vec3(corners[i], 0.0f);
    // Grows from the first corner; a box started at the origin would take in the origin too.
    engine::Bounds bounds{WorldCorners[0], glm::vec3(0.0f)};
    for (std::size_t i = 1; i < 4; ++i) bounds.Encapsulate(WorldCorners[i]);
    return bounds;
}

ScreenRect RectTransformExtension::ToScreenSpace(const engine::RectTransform& transform) {
    const engine::Input& input = engine::Engine::current().input();
    const glm::ivec2 screen{input.screenWidth(), input.screenHeight()};
    const engine::CanvasMapping mapping = engine::CanvasMapping::ForScreen(screen);
    const engine::UiElement element = ElementOf(transform);
    const glm::vec2 pivotOnCanvas = element.rect.min + element.rect.size() * transform.pivot;
    const glm::vec2 world = mapping.ToScreen(element.Place(pivotOnCanvas));
    const glm::vec3 scale = transform.transform().lossyScale();
    const glm::vec2 size = element.rect.size() * glm::vec2(scale.x, scale.y) * mapping.scale;
    ScreenRect out;
    out.width = size.x;
    out.height = size.y;
    out.x = world.x - size.x * transform.pivot.x;
    // Turns y round to count from the top: on a screen 1080 high, with world.y 300, height 100 and
    // pivot 0.25, the top is 780 - 75 = 705.
    out.y = (static_cast<float>(screen.y) - world.y) - size.y * (1.0f - transform.pivot.y);
    return out;
}

}  // namespace rr
