/*
 * Controls a cell's visibility through a canvas group on its own object, switching opacity,
 * interaction and raycasts together while the object stays active.
 */
#include "game/ui/collection/CollectionCellView.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace rr {

void CollectionCellView::Awake() { _canvasGroup = gameObject().GetComponent<engine::CanvasGroup>(); }

void CollectionCellView::Fields(engine::FieldVisitor& v) { v.Internal("_canvasGroup", _canvasGroup); }

void CollectionCellView::SetVisible(bool visible) {
    // Looks again in case Awake found no group or hasn't run; failing that, one is added, so
    // hiding works for any template.
    if (!_canvasGroup) _canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!_canvasGroup) _canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
    _canvasGroup->alpha = visible ? 1.0f : 0.0f;
    _canvasGroup->interactable = visible;
    _canvasGroup->blocksRaycasts = visible;
}

bool CollectionCellView::visible() const { return !_canvasGroup || _canvasGroup->alpha > 0.0f; }

}  // namespace rr
