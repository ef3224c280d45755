/*
 * Moves a focus among the buttons on screen from keys and a gamepad, and clicks them. Poll runs in
 * the Render phase, reads the input and settles on one action. Gather walks the canvases afresh
 * and fills the ordered and cancel lists, which Move and the clicks then use. Those lists hold
 * plain pointers that do not follow a button's life, so Gather has to run before each use.
 */
#include "engine/ui/UiFocus.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/UiInput.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Buttons whose centres lie this close in height (canvas pixels) share a row.
constexpr float kRowHeight = 60.0f;
// Only a starting capacity: the lists grow when a screen has more buttons.
constexpr std::size_t kExpectedButtons = 64;

}  // namespace

UiFocus::UiFocus(Engine& engine) : engine_(&engine) {
    candidates_.reserve(kExpectedButtons);
    ordered_.reserve(kExpectedButtons);
    cancels_.reserve(kExpectedButtons);
    hook_ = engine.AddFrameHook(FramePhase::Render, [this] { Poll(); });
}

// The hook captures this object, so it has to go before the members do.
UiFocus::~UiFocus() {
    engine_->RemoveFrameHook(hook_);
    SetFocus(nullptr);
}

// Clears the old button before marking the new one, so focusing the same button again leaves its
// flag set.
void UiFocus::SetFocus(Button* button) {
    if (Button* old = focused_.get()) old->focused = false;
    focused_ = button;
    if (button) button->focused = true;
}

// Uses a scratch list of its own: Gather is still walking roots_ when this runs, and the hit test
// refills the list it is given.
bool UiFocus::TakesPart(Button& button, glm::vec2 centre) {
    return TopButtonAt(*engine_, centre, hitRoots_) == &button;
}

void UiFocus::Gather() {
    candidates_.clear();
    ordered_.clear();
    cancels_.clear();
    FindCanvasRoots(*engine_, roots_);
    WalkCanvas(roots_, [&](const UiElement& element) {
        auto* button = element.object->GetComponent<Button>();
        if (!button || !(button->focusable || button->cancel) || !button->IsInteractable()) return true;
        const UiRect shown = element.ShownBounds();
        const glm::vec2 centre = (shown.min + shown.max) * 0.5f;
        if (!TakesPart(*button, centre)) return true;
        if (button->cancel) cancels_.push_back(button);
        // The minus sign puts higher rows first: a centre at y 650 gives row -10, one at y 130
        // gives row -2.
        if (button->focusable)
            candidates_.push_back({button, button->focusOrder, -static_cast<int>(std::floor(centre.y / kRowHeight)),
                                   centre.x});
        return true;
    });
    // Buttons equal in order, row and x keep the order of the walk.
    std::stable_sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.row != b.row) return a.row < b.row;
        return a.x < b.x;
    });
    for (const Candidate& c : candidates_) ordered_.push_back(c.button);
}

const std::vector<Button*>& UiFocus::Candidates() {
    Gather();
    return ordered_;
}

void UiFocus::Move(int step) {
    if (ordered_.empty()) return SetFocus(nullptr);
    const auto at = std::find(ordered_.begin(), ordered_.end(), focused_.get());
    const auto count = static_cast<int>(ordered_.size());
    int index = 0;
    // A focus that is not in the list counts as none. Adding count before the second remainder
    // keeps the index from going negative: from 0 with step -1 among 3 buttons, (-1 + 3) % 3 gives
    // 2.
    if (at == ordered_.end())
        index = step > 0 ? 0 : count - 1;
    else
        index = ((static_cast<int>(at - ordered_.begin()) + step) % count + count) % count;
    SetFocus(ordered_[static_cast<std::size_t>(index)]);
}

void UiFocus::Poll() {
    const Input& input = engine_->input();
    if (input.GetMouseButtonDown(0) || (input.touchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Began)) {
        SetFocus(nullptr);
        return;
    }
    int step = 0;
    if (input.GetKeyDown(Key::Tab) || input.GetKeyDown(Key::Down) || input.GetKeyDown(Key::Right) ||
        input.GetPadButtonDown(PadButton::DpadDown) || input.GetPadButtonDown(PadButton::DpadRight))
        step = 1;
    else if (input.GetKeyDown(Key::Up) || input.GetKeyDown(Key::Left) || input.GetPadButtonDown(PadButton::DpadUp) ||
             input.GetPadButtonDown(PadButton::DpadLeft))
        step = -1;
    const bool press =
        input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space) || input.GetPadButtonDown(PadButton::A);
    const bool back = input.GetKeyDown(Key::Escape) || input.GetPadButtonDown(PadButton::B);
    if (step == 0 && !press && !back) {
        // Keep the outline true: a focused button covered or gone loses the focus.
        if (Button* button = focused_.get(); button && !button->focused) SetFocus(nullptr);
        if (focused_) {
            Gather();
            if (std::find(ordered_.begin(), ordered_.end(), focused_.get()) == ordered_.end()) SetFocus(nullptr);
        }
        // Lets go of a reference whose button no longer exists.
        if (!focused_.get()) focused_ = nullptr;
        return;
    }
    Gather();
    // One action a frame: back wins over a step, and a step over a press.
    if (back) {
        if (!cancels_.empty()) cancels_.back()->Click();  // last: its listeners may close the screen
        return;
    }
    if (step != 0) return Move(step);
    Button* button = focused_.get();
    if (button && std::find(ordered_.begin(), ordered_.end(), button) != ordered_.end()) button->Click();
}

}  // namespace engine
