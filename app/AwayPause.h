#pragma once
// AwayPause: what the game does while the player is away from its window (hidden, minimised, out
// of focus): it tells the engine (Engine::SetApplicationPaused: a level holds its pause, the ads and
// the analytics hear of it) and holds every sound still playing then (the home screen's music, a
// jingle), playing them on when the player is back. Sounds the game paused itself (a level's music)
// are left to the game: its countdown resumes them.
// Does not: read the window (the caller says whether the player is away) or pause a level itself.

#include "engine/core/Object.h"

#include <vector>

namespace engine {
class AudioSource;
class Engine;
}  // namespace engine

namespace rr::app {

class AwayPause {
public:
    explicit AwayPause(engine::Engine& engine) : engine_(engine) {}

    /// Once a frame: whether the player is away now. Acts only on a change.
    void Update(bool away);
    bool away() const { return away_; }

private:
    engine::Engine& engine_;
    bool away_ = false;
    std::vector<engine::Ref<engine::AudioSource>> held_;
};

}  // namespace rr::app
