#pragma once
// ICanvasGroupDelegate: whatever owns a screen tells its fade controller (CanvasGroupController)
// which canvas group to drive.
// Does not: fade anything itself.

namespace engine {
class CanvasGroup;
}

namespace rr {

class ICanvasGroupDelegate {
public:
    virtual ~ICanvasGroupDelegate() = default;
    /// The group to show and hide; null: there is nothing to drive (the controller does nothing).
    virtual engine::CanvasGroup* GetTargetCanvasGroup() = 0;
};

}  // namespace rr
