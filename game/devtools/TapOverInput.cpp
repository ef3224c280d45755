/*
 * Lays the tap over the wrapped source: Tap arms the phase, and each Poll moves it on, Down to Up
 * to None.
 */
#include "game/devtools/TapOverInput.h"

namespace rr {

void TapOverInput::Tap(glm::vec2 pixel) {
    pixel_ = pixel;
    phase_ = Phase::Down;
}

void TapOverInput::Poll(engine::RawInput& raw) {
    // Polled first, so that the tap's finger overwrites what the inner source reported.
    if (inner_) inner_->Poll(raw);
    switch (phase_) {
        case Phase::None: return;
        case Phase::Down:
            raw.fingers.assign(1, engine::RawInput::Finger{0, pixel_, false});
            phase_ = Phase::Up;
            return;
        case Phase::Up:
            raw.fingers.clear();
            phase_ = Phase::None;
            return;
    }
}

}  // namespace rr
