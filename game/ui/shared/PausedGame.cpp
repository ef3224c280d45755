/*
 * Pause records the time scale and the sounds playing at that moment, and Resume puts back just
 * those, so sounds already silent stay silent.
 */
#include "game/ui/shared/PausedGame.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace rr {

void PausedGame::Pause(engine::Engine& engine) {
    // A second Pause would record a time scale of 0, and Resume would leave the game stopped.
    if (paused_) return;
    paused_ = true;
    timeScaleBefore_ = engine.time().timeScale;
    engine.time().timeScale = 0.0;
    sounds_.clear();
    for (engine::AudioSource* sound : engine.FindObjectsOfType<engine::AudioSource>())
        if (sound->isPlaying()) {
            sound->Pause();
            sounds_.emplace_back(sound);
        }
}

void PausedGame::Resume() {
    if (!paused_) return;
    paused_ = false;
    // The engine may be gone when the cover goes with it.
    if (engine::Engine* engine = engine::Engine::currentOrNull()) engine->time().timeScale = timeScaleBefore_;
    // Sounds destroyed during the pause are skipped.
    for (const auto& sound : sounds_)
        if (engine::AudioSource* live = sound.get()) live->UnPause();
    sounds_.clear();
}

}  // namespace rr
