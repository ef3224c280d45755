/*
 * Turns the state of keys and gamepad into steering, touch and pause signals, and derives a
 * steering speed from a song's notes; it keeps no state between calls.
 */
#include "game/player/KeySteering.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace rr {

float KeySteering::Direction(const engine::Input& input) {
    using engine::Key;
    using engine::PadButton;
    // Left and right held together cancel to 0, which hands the decision to the stick below.
    float direction = 0.0f;
    if (input.GetKey(Key::Left) || input.GetKey(Key::A) || input.GetPadButton(PadButton::DpadLeft)) direction -= 1.0f;
    if (input.GetKey(Key::Right) || input.GetKey(Key::D) || input.GetPadButton(PadButton::DpadRight)) direction += 1.0f;
    if (direction != 0.0f) return direction;
    return std::clamp(input.padStick().x, -1.0f, 1.0f);
}

bool KeySteering::TouchHeld(const engine::Input& input) {
    using engine::Key;
    return input.GetKey(Key::Space) || input.GetKey(Key::Return) || input.GetPadButton(engine::PadButton::A);
}

bool KeySteering::PausePressed(const engine::Input& input) {
    return input.GetKeyDown(engine::Key::Escape) || input.GetPadButtonDown(engine::PadButton::Start);
}

float KeySteering::SpeedFor(const NoteList& notes) {
    // Stays 0 with fewer than two notes, so kMinSpeed is returned.
    float fastest = 0.0f;
    for (std::size_t i = 1; i < notes.size(); ++i) {
        const float dx = std::fabs(notes[i].xPlatform - notes[i - 1].xPlatform);
        // A step of 2 units in 0.1 s counts as 0.2 s: 10 units a second, 16 after the headroom.
        const float dt = std::max(kShortestGap, notes[i].time - notes[i - 1].time);
        if (std::isfinite(dx) && std::isfinite(dt)) fastest = std::max(fastest, dx / dt);
    }
    return std::max(kMinSpeed, fastest * kHeadroom);
}

}  // namespace rr
