/*
 * Keeps a hand-driven copy of the input state and hands it to the engine on each poll. Fingers,
 * mouse, held keys and the pad stay in state_ until a call changes them, while wheel turns, key
 * presses and pad presses gather in separate members that Poll empties once delivered. The driver
 * runs first inside Poll, so what it does is reported in that same frame.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace engine {

void ScriptedInput::TouchDown(int fingerId, glm::vec2 position) {
    // A down for a finger already touching becomes a move, so it gets no second entry.
    if (IsTouching(fingerId)) {
        TouchMove(fingerId, position);
        return;
    }
    state_.fingers.push_back({fingerId, position, false});
}

void ScriptedInput::TouchMove(int fingerId, glm::vec2 position) {
    for (auto& f : state_.fingers)
        if (f.id == fingerId) f.position = position;
}

void ScriptedInput::TouchUp(int fingerId) {
    std::erase_if(state_.fingers, [fingerId](const RawInput::Finger& f) { return f.id == fingerId; });
}

void ScriptedInput::TouchCancel(int fingerId) {
    for (auto& f : state_.fingers)
        if (f.id == fingerId) f.canceled = true;
}

bool ScriptedInput::IsTouching(int fingerId) const {
    return std::any_of(state_.fingers.begin(), state_.fingers.end(),
                       [fingerId](const RawInput::Finger& f) { return f.id == fingerId && !f.canceled; });
}

void ScriptedInput::MouseDown(glm::vec2 position) {
    state_.mouseHeld = true;
    state_.mousePosition = position;
}

void ScriptedInput::MouseMove(glm::vec2 position) { state_.mousePosition = position; }

void ScriptedInput::MouseUp() { state_.mouseHeld = false; }

void ScriptedInput::KeyDown(Key key) {
    keys_.push_back(key);
    state_.keysHeld.set(static_cast<std::size_t>(key));
    // Forgets a tap still waiting for the poll, so the key stays held after it.
    tapped_.reset(static_cast<std::size_t>(key));
}

void ScriptedInput::KeyUp(Key key) {
    state_.keysHeld.reset(static_cast<std::size_t>(key));
    tapped_.reset(static_cast<std::size_t>(key));
}

void ScriptedInput::TapKey(Key key) {
    KeyDown(key);
    // Must follow KeyDown, which clears this bit.
    tapped_.set(static_cast<std::size_t>(key));
}

void ScriptedInput::ConnectPad(bool connected) {
    state_.pad.connected = connected;
    if (connected) return;
    // Unplugging also drops the held buttons, the stick and, below, presses not yet polled.
    state_.pad = RawInput::Pad{};
    padPressed_.reset();
}

void ScriptedInput::PadDown(PadButton button) {
    state_.pad.connected = true;
    state_.pad.held.set(static_cast<std::size_t>(button));
    padPressed_.set(static_cast<std::size_t>(button));
}

void ScriptedInput::PadUp(PadButton button) {
    state_.pad.connected = true;
    state_.pad.held.reset(static_cast<std::size_t>(button));
}

void ScriptedInput::SetStick(glm::vec2 stick) {
    state_.pad.connected = true;
    state_.pad.stick = stick;
}

void ScriptedInput::Poll(RawInput& raw) {
    if (driver_) driver_(*this, frame_);
    ++frame_;
    raw.fingers.assign(state_.fingers.begin(), state_.fingers.end());
    raw.mouseHeld = state_.mouseHeld;
    raw.mousePosition = state_.mousePosition;
    raw.wheel = wheel_;
    wheel_ = glm::vec2(0.0f);
    raw.screenSize = state_.screenSize;
    raw.keys.insert(raw.keys.end(), keys_.begin(), keys_.end());
    keys_.clear();
    raw.keysHeld = state_.keysHeld;
    // Comes after the copy above, so a tapped key is reported held once before it is let go.
    state_.keysHeld &= ~tapped_;
    tapped_.reset();
    raw.pad.connected = state_.pad.connected;
    raw.pad.stick = state_.pad.stick;
    raw.pad.held = state_.pad.held;
    // Presses travel apart from held: a button pressed and released between polls still shows as
    // pressed.
    raw.pad.pressed |= padPressed_;
    padPressed_.reset();
    // A canceled finger is reported once, then it is gone.
    std::erase_if(state_.fingers, [](const RawInput::Finger& f) { return f.canceled; });
}

}  // namespace engine
