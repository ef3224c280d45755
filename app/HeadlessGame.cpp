/*
 * Plays one level with the autopilot and reports it on standard output. The input is made first,
 * as a recording file that cannot be opened ends the run before the level is tried. The simulation
 * then opens the level, is given a progress callback, and leaves a result from which the summary
 * and the exit status are drawn. From there on a failed start and a finished run both end through
 * the shared closing steps, so the engine is quit either way.
 */
#include "app/HeadlessGame.h"

#include "app/GameInput.h"
#include "app/RunEnd.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/NullBackend.h"
#include "engine/render/Renderer.h"
#include "game/devtools/InputRecording.h"
#include "game/devtools/LevelSimulation.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace rr::app {
namespace {

// Filled stars come first, then dots up to three: 2 gives "**.".
std::string Stars(int stars) {
    std::string s;
    for (int i = 0; i < 3; ++i) s += i < stars ? "*" : ".";
    return s;
}

}  // namespace

int RunHeadlessGame(engine::Engine& engine, const Options& options, std::uint32_t seed,
                    const std::function<void(engine::Engine&)>& registerScenes) {
    GameInput made = MakeGameInput(options, seed, nullptr);
    if (!made.input) return 1;
    std::shared_ptr<engine::InputSource> input = made.input;
    const rr::AutoPilotMode mode = made.mode;
    auto& recorder = made.recorder;
    // A terminal line can be rewritten in place; a pipe or a file needs whole lines.
    const bool live = isatty(fileno(stdout)) != 0;
    double nextReport = 0.0;
    rr::SimulationOptions simulation;
    simulation.songID = options.song;
    simulation.ownedSongOnly = true;  // a player plays the songs they own
    simulation.registerScenes = registerScenes;
    simulation.backendUrl = options.backendUrl;
    // Captures by reference, so nextReport and live must outlive the level; they are declared
    // before it.
    simulation.onFrame = [&](const rr::LevelSimulation& level) {
        const double now = level.engine().time().unscaledTime;
        // The time is the engine's, not the wall clock's, so a fast run prints more often than the
        // interval suggests. A report at 3.0 sets the next to 3.25 on a terminal or 13.0 in a log.
        if (now < nextReport) return;
        // On a terminal one line is rewritten in place; in a log a line every ten seconds.
        nextReport = now + (live ? 0.25 : 10.0);
        const rr::SimulationResult& r = level.result();
        std::printf("%s  %s  %5.1f %%  score %6d  stars %s  notes %4d%s", live ? "\r" : "", r.songTitle.c_str(),
                    level.progress() * 100.0, r.score, Stars(r.stars).c_str(), r.notesCaught, live ? "" : "\n");
        std::fflush(stdout);
    };
    // Nothing is drawn, but the cameras go through their drawing events as in a window.
    engine::NullBackend backend;
    engine::Renderer renderer(engine, backend);
    rr::LevelSimulation level(engine, input, simulation);
    if (!level.Open()) return EndFailedStart(engine, options, level.result().error, level.result().songLocked);
    if (level.result().throughHome) std::printf("home: plays the current song \"%s\"\n", level.result().songTitle.c_str());
    std::printf("Rhythm Runner (headless): the %s autopilot plays \"%s\".\n", rr::ToString(mode),
                level.result().songTitle.c_str());
    const rr::SimulationResult& r = level.Run();
    if (live) std::printf("\n");
    std::string outcome = rr::ToString(r.outcome);
    if (r.deathType) outcome += fmt::format(" ({} at note {})", rr::ToString(*r.deathType), r.deathNoteIndex);
    // The platform total is one less than the count, held at 0: 41 platforms read as "of 40", none
    // as "of 0".
    std::printf("Summary: %s: %s. Score %d, stars %d of 3, notes caught %d, platforms completed %d of %d; "
                "%.1f s of game time in %llu frames (%.2f s of wall-clock time).\n",
                r.songTitle.c_str(), outcome.c_str(), r.score, r.stars, r.notesCaught, r.platformsCompleted,
                std::max(0, r.platformCount - 1), r.simulatedSeconds, static_cast<unsigned long long>(r.frames),
                r.wallSeconds);
    if (r.gems != r.gemsAtStart)
        std::printf("Gems: %d, %+d in this run%s.\n", r.gems, r.gems - r.gemsAtStart,
                    r.outcome == rr::SimulationResult::Outcome::Win ? " (the reward wheel's free spin)" : "");
    // A death is a completed run and gives 0; any other outcome but a win gives 1.
    const bool played = r.outcome == rr::SimulationResult::Outcome::Win || r.outcome == rr::SimulationResult::Outcome::Death;
    // The progress is saved before the recording is written: a recording that fails costs no song.
    return EndRun(engine, recorder.get(), played ? 0 : 1);
}

}  // namespace rr::app
