/*
 * Turns a touch or the left mouse button into presses and clicks on buttons. Poll runs in the
 * Render phase and follows one pointer from start to end: Begin picks the held button, Hover keeps
 * its pressed look true, and End releases it and may click it. They share one hit test over the
 * canvases. When a scroll list claims the touch, held_ is emptied while the tracking goes on, so
 * the rest of that touch presses nothing.
 */
#include "engine/ui/UiInput.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"

namespace engine {

UiInput::UiInput(Engine& engine) : engine_(&engine) {
    hook_ = engine.AddFrameHook(FramePhase::Render, [this] { Poll(); });
}

// The hook captures this object, so it is removed first; a button still held must not stay pressed
// with nobody left to release it.
UiInput::~UiInput() {
    engine_->RemoveFrameHook(hook_);
    if (Button* button = held_.get()) button->pressed = false;
}

Button* TopButtonAt(Engine& engine, glm::vec2 point, std::vector<GameObject*>& roots) {
    FindCanvasRoots(engine, roots);
    if (roots.empty()) return nullptr;
    // Drawing order, so the last element hit is the topmost.
    GameObject* top = nullptr;
    WalkCanvas(roots, [&](const UiElement& element) {
        if (!element.blocksRaycasts) return false;
        const auto* image = element.object->GetComponent<Image>();
        if (image && image->enabled() && image->raycastTarget && element.Covers(point)) top = element.object;
        return true;
    });
    if (!top) return nullptr;
    // Only the topmost image counts: if it has no button on it or above it, the answer is null and
    // not the button behind it. That is how an overlay shields what it covers.
    Button* button = top->GetComponentInParent<Button>();
    return button && button->IsInteractable() ? button : nullptr;
}

Button* UiInput::ButtonAt(glm::vec2 pixel) { return ButtonAt(*engine_, pixel, roots_); }

Button* UiInput::ButtonAt(Engine& engine, glm::vec2 pixel, std::vector<GameObject*>& roots) {
    return TopButtonAt(engine, CanvasMapping::Current(engine).ToCanvas(pixel), roots);
}

void UiInput::Poll() {
    const Input& input = engine_->input();
    if (tracking_ == Tracking::None) {
        if (input.touchCount() > 0) {
            const Touch& touch = input.GetTouch(0);
            // A finger already down when tracking is idle is ignored; only a fresh touch starts a
            // press.
            if (touch.phase != TouchPhase::Began) return;
            tracking_ = Tracking::Finger;
            finger_ = touch.fingerId;
            Begin(touch.position);
        } else if (input.GetMouseButtonDown(0)) {
            tracking_ = Tracking::Mouse;
            Begin(input.mousePosition());
        }
        return;
    }
    if (tracking_ == Tracking::Mouse) {
        if (input.GetMouseButton(0))
            Hover(input.mousePosition());
        else
            End(input.mousePosition(), input.GetMouseButtonUp(0));
        return;
    }
    // The finger is found by its id, because its place in the list may change as others come and
    // go.
    for (const Touch& touch : input.touches()) {
        if (touch.fingerId != finger_) continue;
        if (touch.phase == TouchPhase::Ended)
            End(touch.position, true);
        else if (touch.phase == TouchPhase::Canceled)
            End(touch.position, false);
        else
            Hover(touch.position);
        return;
    }
    End({}, false);  // the finger went without a word
}

void UiInput::Begin(glm::vec2 pixel) {
    // A press that hits no button is tracked all the same, so sliding onto a button later does not
    // press it.
    held_ = ButtonAt(pixel);
    if (Button* button = held_.get()) button->pressed = true;
}

void UiInput::Hover(glm::vec2 pixel) {
    if (ReleaseIfScrolled()) return;
    if (Button* button = held_.get()) button->pressed = ButtonAt(pixel) == button;
}

bool UiInput::ReleaseIfScrolled() {
    Button* button = held_.get();
    if (!button) return false;
    const ScrollList* list = button->gameObject().GetComponentInParent<ScrollList>();
    if (!list || !list->claimedTouch()) return false;
    button->pressed = false;
    held_ = nullptr;  // the touch goes on, but it no longer presses anything
    return true;
}

void UiInput::End(glm::vec2 pixel, bool click) {
    tracking_ = Tracking::None;
    // Has to come before held_ is read, since it empties held_ for a claimed touch and so prevents
    // the click.
    ReleaseIfScrolled();
    Button* button = held_.get();
    held_ = nullptr;
    if (!button) return;
    button->pressed = false;
    // Clicked last: its listeners may hide the screen or leave the scene.
    if (click && ButtonAt(pixel) == button) button->Click();
}

}  // namespace engine
