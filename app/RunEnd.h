#pragma once
// How a run of the game ends, in the window and headless alike: the player's progress is saved
// first, and only then are the side outputs (the input recording) written, so that a side output
// that fails (a full disk) never costs the player a won song. Also the one check that turns a
// --song the catalogue does not hold into a usage error.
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

}  // namespace rr::app
