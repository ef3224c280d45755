/*
 * Turns a per-frame away flag into one pause and one resume, with the list of held sources carried
 * from the first to the second.
 */
#include "app/AwayPause.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rr::app {

void AwayPause::Update(bool away) {
    if (away == away_) return;
    away_ = away;
    if (away) {
        engine::Log::Info("The window went away: the game pauses");
        engine_.SetApplicationPaused(true);  // first: a level pauses its own music
        for (engine::AudioSource* source : engine_.FindObjectsOfType<engine::AudioSource>())
            if (source->isPlaying()) {
                source->Pause();
                held_.emplace_back(source);
            }
    } else {
        engine::Log::Info("The window is back");
        // Only sources paused here are in the list, so a sound already silent at the pause is not
        // started by the return; a reference that tests empty is skipped.
        for (const engine::Ref<engine::AudioSource>& source : held_)
            if (source) source->UnPause();
        held_.clear();
        engine_.SetApplicationPaused(false);
    }
}

}  // namespace rr::app
