#pragma once
// TapOverInput: an input source that passes another one through and, when asked, lays one tap over
// it: finger 0 goes down at a window pixel for a frame, then lifts. The simulation taps the home
// screen's buttons through it, so that a tap reaches them through the input and the hit test as a
// player's does, whatever plays the level (the autopilot, a replay, the window's autopilot).
// Does not: record the tap (a recorder wrapped inside it sees only the inner source), or hold a
// finger the inner source has down: the tap replaces the fingers for its two frames.

#include "engine/input/Input.h"

#include <glm/glm.hpp>

#include <memory>

namespace rr {

class TapOverInput final : public engine::InputSource {
public:
    explicit TapOverInput(std::shared_ptr<engine::InputSource> inner) : inner_(std::move(inner)) {}

    void Poll(engine::RawInput& raw) override;

    /// Puts finger 0 down at `pixel` in the next poll and lifts it in the one after.
    void Tap(glm::vec2 pixel);
    /// A tap is asked for or its finger is still down.
    bool tapping() const { return phase_ != Phase::None; }

private:
    enum class Phase { None, Down, Up };

    std::shared_ptr<engine::InputSource> inner_;
    Phase phase_ = Phase::None;
    glm::vec2 pixel_{0.0f};
};

}  // namespace rr
