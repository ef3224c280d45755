#pragma once
// UiFocus: the screens' buttons played on keys and a gamepad. Each frame (a Render-phase frame hook,
// made before the Renderer so the outline shows at once):
//   - Tab, Down, Right, d-pad down / right move the focus to the next focusable button; Up, Left,
//     d-pad up / left to the one before (round the ends). The first move focuses the first button
//     (the last, going back). Order: Button::focusOrder, then top to bottom, then left to right;
//   - Return, Space or pad A clicks the focused button (the same Click() as a tap);
//   - Escape or pad B clicks the topmost `cancel` button (a close or back button);
//   - only buttons a tap at their centre would press take part: a button under an overlay, behind a
//     group that is not interactable, scrolled out of its list or inactive does not; focus on a
//     button that stops taking part is dropped;
//   - a touch or a mouse press hides the focus (the player went back to the pointer).
// Allocation-free once its lists have grown to the screen's button count.
// Does not: scroll a list to the focused cell, move the focus by the stick, or repeat a held key
// (the system's key repeats come as presses and move it).

#include "engine/core/Object.h"
#include "engine/ui/Button.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Engine;
class GameObject;

class UiFocus {
public:
    explicit UiFocus(Engine& engine);
    ~UiFocus();
    UiFocus(const UiFocus&) = delete;
    UiFocus& operator=(const UiFocus&) = delete;

    /// The focused button, or null.
    Button* focused() const { return focused_.get(); }
    /// The buttons the focus visits now, in order (worked out afresh).
    const std::vector<Button*>& Candidates();

private:
    struct Candidate {
        Button* button = nullptr;
        int order = 0;
        int row = 0;  // top first
        float x = 0.0f;
    };

    void Poll();
    void Gather();
    void Move(int step);
    void SetFocus(Button* button);
    bool TakesPart(Button& button, glm::vec2 centre);

    Engine* engine_;
    int hook_ = 0;
    Ref<Button> focused_;
    std::vector<Candidate> candidates_;
    std::vector<Button*> ordered_;
    std::vector<Button*> cancels_;  // in drawing order: the last is the topmost
    std::vector<GameObject*> roots_;
    std::vector<GameObject*> hitRoots_;
};

}  // namespace engine
