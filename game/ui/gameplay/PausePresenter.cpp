#include "game/ui/gameplay/PausePresenter.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"

namespace rr {

void PausePresenter::ShowIfNeeded() {
    if (canvasPause && !canvasPause->activeSelf()) canvasPause->SetActive(true);
}

void PausePresenter::HideIfNeeded() {
    if (canvasPause && canvasPause->activeSelf()) canvasPause->SetActive(false);
}

void PausePresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("canvasPause", canvasPause);
}

}  // namespace rr
