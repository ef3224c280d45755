#pragma once
// PausedGame: holds the game still while something covers it: the time scale at 0 and the playing
// sounds paused, both put back exactly as they were by Resume (or when it goes).
// Does not: stop input reaching the screens underneath (the cover takes the taps).

#include "engine/core/Object.h"

#include <vector>

namespace engine {
class AudioSource;
class Engine;
}  // namespace engine

namespace rr {

class PausedGame {
public:
    PausedGame() = default;
    PausedGame(const PausedGame&) = delete;
    PausedGame& operator=(const PausedGame&) = delete;
    ~PausedGame() { Resume(); }

    void Pause(engine::Engine& engine);
    void Resume();
    bool paused() const { return paused_; }

private:
    bool paused_ = false;
    double timeScaleBefore_ = 1.0;
    std::vector<engine::Ref<engine::AudioSource>> sounds_;
};

}  // namespace rr
