#pragma once
// UiInput: taps on user-interface buttons, from the engine's input, for games with a real window.
// Each frame (a Render-phase frame hook; make it before the Renderer so a press shows at once):
//   - a touch beginning (touch 0, or mouse button 0 going down when no finger is down) is mapped
//     into canvas pixels (CanvasMapping, as the renderer draws) and the topmost element under it
//     whose enabled Image is a raycastTarget is found (what lies under a CanvasGroup that does not
//     block raycasts lets taps through); the Button on it or on its nearest parent with one, if
//     that button IsInteractable(), is pressed;
//   - while the touch is held the button shows pressed only while the touch is over it;
//   - when the touch ends over the same button the button is released and clicked; ending
//     elsewhere, or being canceled, only releases it;
//   - a button inside a ScrollList that the touch scrolls (ScrollList::claimedTouch) is released
//     without a click, and the touch presses nothing more.
// Elements are hit as drawn, rotated and scaled, and only inside the RectMasks above them (a cell
// scrolled out of its list's viewport takes no tap; what lies behind it does).
// Does not: scroll (ScrollList does), drag sliders, or keep the touch from the game (the runner still sees it).
// The window makes one for the player; the headless home screen pass makes one while it taps, and
// tests tap through one (tests/support/UiTaps.h).

#include "engine/core/Object.h"
#include "engine/ui/Button.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Engine;
class GameObject;

/// The interactable button a tap at this canvas point would press, or null: the topmost element
/// under it whose enabled Image is a raycast target, and the Button on it or its nearest parent.
/// `roots` is scratch space, reused to spare allocations.
Button* TopButtonAt(Engine& engine, glm::vec2 canvasPoint, std::vector<GameObject*>& roots);

class UiInput {
public:
    explicit UiInput(Engine& engine);
    ~UiInput();
    UiInput(const UiInput&) = delete;
    UiInput& operator=(const UiInput&) = delete;

    /// The button the current touch went down on (null when none, or once it is gone).
    Button* heldButton() const { return held_.get(); }
    /// The interactable button a tap at this window pixel would press, or null.
    Button* ButtonAt(glm::vec2 pixel);
    /// The same for any engine, with `roots` as scratch space (for code that must know before the
    /// Render phase what a tap would press).
    static Button* ButtonAt(Engine& engine, glm::vec2 pixel, std::vector<GameObject*>& roots);

private:
    enum class Tracking { None, Finger, Mouse };

    void Poll();
    void Begin(glm::vec2 pixel);
    void Hover(glm::vec2 pixel);
    void End(glm::vec2 pixel, bool click);
    bool ReleaseIfScrolled();  // true when a list took the touch from the held button

    Engine* engine_;
    int hook_ = 0;
    Tracking tracking_ = Tracking::None;
    int finger_ = 0;
    Ref<Button> held_;
    std::vector<GameObject*> roots_;  // reused by every hit test
};

}  // namespace engine
