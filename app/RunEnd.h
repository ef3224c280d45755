#pragma once
// How a run of the game ends, in the window and headless alike: the player's progress is saved
// first, and only then are the side outputs (the input recording) written, so that a side output
// that fails (a full disk) never costs the player a won song. Also how a start that failed ends:
// a --song the catalogue does not hold is a usage error, a --song the player has not unlocked a
// refused value.
// Does not: print the run's summary, or retry a failed save.

#include "app/Options.h"

#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace rr {
class InputRecorder;
}

namespace rr::app {

/// Quits `engine` (which saves the player's progress), then flushes `recorder` when there is one.
/// `exitCode`, or 1 when the save or the recording failed; each failure is logged once.
int EndRun(engine::Engine& engine, InputRecorder* recorder, int exitCode);

/// After a start that failed: the usage error when --song names no song of the loaded catalogue
/// (listing the songs it has); none when the catalogue is not loaded or holds the song.
std::optional<std::string> UnknownSongProblem(const Options& options);

/// Ends a run whose start failed with `error`: logs it and ends the run (EndRun, no recording) with
/// kUsageError for an unknown --song, else 1. `songLocked`: the start refused --song as a song the
/// player does not own; the message then names the option.
int EndFailedStart(engine::Engine& engine, const Options& options, const std::string& error, bool songLocked);

}  // namespace rr::app
