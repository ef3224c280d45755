/*
 * Keeps a set of holders, keyed by address, and a count that moves with it, and starts a fade only
 * when the count leaves or returns to zero. The fading itself is left to a controller made on
 * demand.
 */
#include "game/app/CoverLoadingPresenter.h"

#include "engine/core/Fields.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/shared/CanvasGroupController.h"

#include <utility>

namespace rr {

CoverLoadingPresenter::CoverLoadingPresenter() = default;

// The holders, their count and the controller are left out, so a copy starts with nobody holding
// it.
CoverLoadingPresenter::CoverLoadingPresenter(const CoverLoadingPresenter& other)
    : SingletonMono<CoverLoadingPresenter>(other), ICanvasGroupDelegate(other), canvasGroup(other.canvasGroup) {}

CoverLoadingPresenter::~CoverLoadingPresenter() = default;

engine::CanvasGroup* CoverLoadingPresenter::GetTargetCanvasGroup() { return canvasGroup.get(); }

CanvasGroupController& CoverLoadingPresenter::controller() {
    // Made when first needed; making it hides the cover at once.
    if (!_controller) _controller = std::make_unique<CanvasGroupController>(*this);
    return *_controller;
}

void CoverLoadingPresenter::Awake() { controller(); }

void CoverLoadingPresenter::Show(const void* caller, std::function<void()> onCompleted) {
    // Tested before the count goes up, so only the first holder starts the fade.
    if (_showRef == 0) controller().Show(true, kShowDuration, std::move(onCompleted));
    if (_showCallers.emplace(caller, true).second) ++_showRef;
}

void CoverLoadingPresenter::Hide(const void* caller, std::function<void()> onCompleted) {
    bool hide = false;
    if (auto it = _showCallers.find(caller); it != _showCallers.end()) {
        _showCallers.erase(it);
        // Read before the decrement: with two holders the first Hide sees 2 and does nothing, the
        // second sees 1 and fades.
        hide = _showRef == 1;
        --_showRef;
    } else {
        // A caller that holds nothing can still fade the cover out, but not while someone else
        // holds it; its callback is then dropped.
        hide = _showRef == 0;
    }
    if (hide) controller().Hide(true, kHideDuration, std::move(onCompleted));
}

void CoverLoadingPresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("canvasGroup", canvasGroup);
}

}  // namespace rr
