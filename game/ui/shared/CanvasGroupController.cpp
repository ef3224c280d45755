/*
 * Show and Hide both go through Drive, which asks the delegate for its group afresh on each call,
 * switches taps, ends a running fade and then sets the opacity or fades to it.
 */
#include "game/ui/shared/CanvasGroupController.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/shared/ICanvasGroupDelegate.h"

#include <utility>

namespace rr {

CanvasGroupController::CanvasGroupController(ICanvasGroupDelegate& delegate) : _delegate(&delegate) {
    // Asks the delegate at once, so it must be able to answer GetTargetCanvasGroup by now.
    Hide(false, kDefaultDuration, {});
}

void CanvasGroupController::Show(bool withAnimation, float showAnimDuration, std::function<void()> onCompleted) {
    Drive(1.0f, true, withAnimation, showAnimDuration, std::move(onCompleted));
}

void CanvasGroupController::Hide(bool withAnimation, float hideAnimDuration, std::function<void()> onCompleted) {
    Drive(0.0f, false, withAnimation, hideAnimDuration, std::move(onCompleted));
}

void CanvasGroupController::Drive(float alpha, bool takesTaps, bool withAnimation, float duration,
                                  std::function<void()> onCompleted) {
    engine::CanvasGroup* group = _delegate->GetTargetCanvasGroup();
    if (!group) {
        // With no group the callback still runs, so a caller waiting for it goes on.
        if (onCompleted) onCompleted();
        return;
    }
    group->interactable = takesTaps;
    group->blocksRaycasts = takesTaps;
    // A fade still running ends where it was going, without its callback.
    engine::tween::Complete(*group, false);
    if (!withAnimation) {
        group->alpha = alpha;
        if (onCompleted) onCompleted();
        return;
    }
    // Starts at the opacity the completed fade left: a Hide during a Show's fade runs from 1 to 0.
    engine::Tween fade = engine::tween::To(*group, group->alpha, alpha, duration).SetUnscaled(true);
    if (onCompleted) fade.OnComplete(std::move(onCompleted));
}

}  // namespace rr
