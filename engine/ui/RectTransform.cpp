#include "engine/ui/RectTransform.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasLayout.h"

namespace engine {

UiRect RectTransform::rect() const {
    UiRect parent{glm::vec2(0.0f), CanvasMapping::Current(gameObject().engine()).size};
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        if (const RectTransform* r = t->gameObject().GetComponent<RectTransform>()) {
            parent = r->rect();
            break;
        }
    }
    return RectIn(parent);
}

UiRect RectTransform::RectIn(const UiRect& parent) const {
    // The anchors span a part of the parent; sizeDelta grows that span, and the pivot sits at
    // anchoredPosition from the matching point of the span.
    const glm::vec2 anchorLow = parent.min + anchorMin * parent.size();
    const glm::vec2 anchorHigh = parent.min + anchorMax * parent.size();
    const glm::vec2 size = anchorHigh - anchorLow + sizeDelta;
    const glm::vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition;
    UiRect out;
    out.min = pivotPoint - pivot * size;
    out.max = out.min + size;
    return out;
}

void RectTransform::Fields(FieldVisitor& v) {
    v.Field("anchorMin", anchorMin);
    v.Field("anchorMax", anchorMax);
    v.Field("pivot", pivot);
    v.Field("anchoredPosition", anchoredPosition);
    v.Field("sizeDelta", sizeDelta);
    v.Field("sortingOrder", sortingOrder);
    // Where the anchors meet, sizeDelta is the whole size.
    v.Check(!((anchorMin.x == anchorMax.x && sizeDelta.x < 0.0f) || (anchorMin.y == anchorMax.y && sizeDelta.y < 0.0f)),
            "sizeDelta", "must not be negative where the anchors meet");
}

}  // namespace engine
