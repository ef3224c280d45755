#include "engine/input/Input.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

std::string_view ToString(Key key) {
    switch (key) {
        case Key::Backquote: return "Backquote";
        case Key::Return: return "Return";
        case Key::Backspace: return "Backspace";
        case Key::Delete: return "Delete";
        case Key::Escape: return "Escape";
        case Key::Tab: return "Tab";
        case Key::Up: return "Up";
        case Key::Down: return "Down";
        case Key::Left: return "Left";
        case Key::Right: return "Right";
        case Key::Home: return "Home";
        case Key::End: return "End";
        case Key::PageUp: return "PageUp";
        case Key::PageDown: return "PageDown";
        case Key::Space: return "Space";
        case Key::A: return "A";
        case Key::D: return "D";
        case Key::Count: break;
    }
    return "?";
}

std::string_view ToString(PadButton button) {
    switch (button) {
        case PadButton::A: return "A";
        case PadButton::B: return "B";
        case PadButton::Start: return "Start";
        case PadButton::DpadUp: return "DpadUp";
        case PadButton::DpadDown: return "DpadDown";
        case PadButton::DpadLeft: return "DpadLeft";
        case PadButton::DpadRight: return "DpadRight";
        case PadButton::Count: break;
    }
    return "?";
}

bool Input::GetKeyDown(Key key) const {
    if (keyboardClaimed_) return false;
    const std::size_t i = Index(key);
    if (raw_.keysHeld.test(i) && !previousKeysHeld_.test(i)) return true;
    return std::find(raw_.keys.begin(), raw_.keys.end(), key) != raw_.keys.end();
}

bool Input::GetKeyUp(Key key) const {
    const std::size_t i = Index(key);
    return !keyboardClaimed_ && !raw_.keysHeld.test(i) && previousKeysHeld_.test(i);
}

bool Input::GetPadButtonDown(PadButton button) const {
    const std::size_t i = Index(button);
    return raw_.pad.pressed.test(i) || (raw_.pad.held.test(i) && !previousPadHeld_.test(i));
}

void Input::SetSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }

void Input::BeginFrame(const TimeState&) {
    previousFingers_.assign(raw_.fingers.begin(), raw_.fingers.end());
    previousMouseHeld_ = raw_.mouseHeld;
    previousKeysHeld_ = raw_.keysHeld;
    previousPadHeld_ = raw_.pad.held;
    raw_.wheel = glm::vec2(0.0f);  // a turn, a key or a character counts in the frame it came in only
    raw_.keys.clear();
    raw_.text.clear();
    raw_.pad.pressed.reset();
    if (source_) source_->Poll(raw_);

    mouseDown_ = raw_.mouseHeld && !previousMouseHeld_;
    mouseUp_ = !raw_.mouseHeld && previousMouseHeld_;

    // Fingers still down: Began (new), Moved or Stationary. Fingers gone: Ended, or Canceled.
    touches_.clear();
    for (const RawInput::Finger& f : raw_.fingers) {
        auto prev = std::find_if(previousFingers_.begin(), previousFingers_.end(),
                                 [&](const RawInput::Finger& p) { return p.id == f.id; });
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        if (f.canceled) {
            t.phase = TouchPhase::Canceled;
            if (prev != previousFingers_.end()) t.deltaPosition = f.position - prev->position;
        } else if (prev == previousFingers_.end()) {
            t.phase = TouchPhase::Began;
        } else {
            t.deltaPosition = f.position - prev->position;
            t.phase = t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        touches_.push_back(t);
    }
    for (const RawInput::Finger& p : previousFingers_) {
        if (p.canceled) continue;  // already reported as canceled
        const bool still = std::any_of(raw_.fingers.begin(), raw_.fingers.end(),
                                       [&](const RawInput::Finger& f) { return f.id == p.id; });
        if (!still) touches_.push_back({p.id, p.position, glm::vec2(0.0f), TouchPhase::Ended});
    }
    // A canceled finger is gone from the next frame on.
    std::erase_if(raw_.fingers, [](const RawInput::Finger& f) { return f.canceled; });
}

// The engine's input is made on first use: until then no source is set, and input without a source
// has no touches and no button held, as a fresh one has. It is polled at step 4 of every frame.
Input& Engine::input() {
    if (!input_) {
        input_ = AdoptModule(std::make_unique<Input>());
        AddFrameHook(FramePhase::Input, [this] { input_->BeginFrame(time_); });
    }
    return *input_;
}

void Engine::SetInputSource(std::shared_ptr<InputSource> source) { input().SetSource(std::move(source)); }

}  // namespace engine
