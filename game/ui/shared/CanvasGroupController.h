#pragma once
// CanvasGroupController: shows and hides a screen through its canvas group, at once or with a fade.
// Showing makes the screen take taps from the start; hiding makes it ignore taps at once, before
// the fade has run. A new Show or Hide first completes any fade of the group still running (without
// its callbacks). Fades run on unscaled time, so screens fade in a paused game too.
// A plain object, owned by the screen it drives (its delegate, which must outlive it).
// Does not: own the group or its screen, or queue requests.

#include <functional>

namespace rr {

class ICanvasGroupDelegate;

class CanvasGroupController {
public:
    static constexpr float kDefaultDuration = 0.25f;

    /// Stores the delegate and hides its group at once.
    explicit CanvasGroupController(ICanvasGroupDelegate& delegate);
    virtual ~CanvasGroupController() = default;

    /// Opacity to 1 (over `showAnimDuration` seconds with animation), interactive and blocking taps
    /// from the start; `onCompleted` (may be empty) runs at the end of the fade, or before this
    /// returns without animation.
    virtual void Show(bool withAnimation, float showAnimDuration = kDefaultDuration,
                      std::function<void()> onCompleted = {});
    /// Opacity to 0, not interactive and not blocking taps from the start; as Show otherwise.
    virtual void Hide(bool withAnimation, float hideAnimDuration = kDefaultDuration,
                      std::function<void()> onCompleted = {});

private:
    void Drive(float alpha, bool takesTaps, bool withAnimation, float duration, std::function<void()> onCompleted);

    ICanvasGroupDelegate* _delegate;
};

}  // namespace rr
