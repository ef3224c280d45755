#pragma once
// CoverLoadingPresenter: the full-screen cover a scene switch hides behind. Callers hold it:
// the first Show fades it in (0.3 s) and reports the end of the fade; the cover goes away (0.25 s
// fade-out) when the last holder lets go. A caller that already holds it is not counted twice, and
// a Show while the cover is up reports nothing (the cover's first holder is already at work).
// Fades run on unscaled time, so a paused game (time scale 0) still switches scenes.
// Without a canvas group (none in the scene) there is nothing to fade: Show and Hide report at once.
// The fades are the shared canvas-group controller's; the cover is its delegate.

#include "game/core/SingletonMono.h"
#include "game/ui/shared/ICanvasGroupDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace engine {
class CanvasGroup;
}

namespace rr {

class CanvasGroupController;

class CoverLoadingPresenter final : public SingletonMono<CoverLoadingPresenter>, public ICanvasGroupDelegate {
    RR_COMPONENT(CoverLoadingPresenter)
public:
    CoverLoadingPresenter();
    /// Copies the scene data; the copy makes its own controller.
    CoverLoadingPresenter(const CoverLoadingPresenter& other);
    ~CoverLoadingPresenter() override;

    static constexpr float kShowDuration = 0.3f;  ///< seconds of the fade-in
    static constexpr float kHideDuration = 0.25f; ///< seconds of the fade-out

    engine::Ref<engine::CanvasGroup> canvasGroup;  ///< scene data: the cover

    /// Takes the cover for `caller` (any stable address standing for it); `onCompleted` (may be
    /// empty) runs when the fade-in ends, and only when this call started it.
    void Show(const void* caller, std::function<void()> onCompleted);
    /// Lets the cover go for `caller`; the fade-out runs when nobody holds it any more, then
    /// `onCompleted`.
    void Hide(const void* caller, std::function<void()> onCompleted);

    std::int32_t showRef() const { return _showRef; }

    engine::CanvasGroup* GetTargetCanvasGroup() override;

protected:
    void Awake() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    CanvasGroupController& controller();

    std::unique_ptr<CanvasGroupController> _controller;

    std::int32_t _showRef = 0;
    std::unordered_map<const void*, bool> _showCallers;
};

}  // namespace rr
