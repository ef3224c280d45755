#include "game/app/CoverLoadingPresenter.h"

#include "engine/core/Fields.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

#include <utility>

namespace rr {

void CoverLoadingPresenter::Awake() {
    if (!canvasGroup) return;
    canvasGroup->alpha = 0.0f;
    canvasGroup->interactable = false;
    canvasGroup->blocksRaycasts = false;
}

void CoverLoadingPresenter::Show(const void* caller, std::function<void()> onCompleted) {
    if (_showRef == 0) FadeIn(std::move(onCompleted));
    if (_showCallers.emplace(caller, true).second) ++_showRef;
}

void CoverLoadingPresenter::Hide(const void* caller, std::function<void()> onCompleted) {
    bool hide = false;
    if (auto it = _showCallers.find(caller); it != _showCallers.end()) {
        _showCallers.erase(it);
        hide = _showRef == 1;
        --_showRef;
    } else {
        hide = _showRef == 0;
    }
    if (hide) FadeOut(std::move(onCompleted));
}

void CoverLoadingPresenter::FadeIn(std::function<void()> onCompleted) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) {
        if (onCompleted) onCompleted();
        return;
    }
    group->interactable = true;
    group->blocksRaycasts = true;
    // A fade still running ends where it was going, without its callback.
    engine::tween::Complete(*group, false);
    engine::Tween fade = engine::tween::To(*group, group->alpha, 1.0f, kShowDuration).SetUnscaled(true);
    if (onCompleted) fade.OnComplete(std::move(onCompleted));
}

void CoverLoadingPresenter::FadeOut(std::function<void()> onCompleted) {
    engine::CanvasGroup* group = canvasGroup.get();
    if (!group) {
        if (onCompleted) onCompleted();
        return;
    }
    group->interactable = false;
    group->blocksRaycasts = false;
    engine::tween::Complete(*group, false);
    engine::Tween fade = engine::tween::To(*group, group->alpha, 0.0f, kHideDuration).SetUnscaled(true);
    if (onCompleted) fade.OnComplete(std::move(onCompleted));
}

void CoverLoadingPresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("canvasGroup", canvasGroup);
}

}  // namespace rr
