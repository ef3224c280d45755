/*
 * Ends a run in a fixed order, quitting the engine and then flushing the recording, and turns what
 * went wrong into the exit code. A failed start takes the same path without a recorder, after its
 * error has been worded from the loaded catalogue when --song is the cause.
 */
#include "app/RunEnd.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/core/SingletonMono.h"
#include "game/data/PlayerData.h"
#include "game/data/SongContent.h"
#include "game/devtools/InputRecording.h"

#include <fmt/format.h>

namespace rr::app {

int EndRun(engine::Engine& engine, InputRecorder* recorder, int exitCode) {
    // Quitting flushes the player's progress, as the game does when it closes. A flush that
    // failed has logged why and left the values unflushed.
    engine.Quit();
    // Overrides even a usage error passed in, as does a failed recording below.
    if (engine.prefs().hasUnflushedChanges()) exitCode = 1;
    if (recorder) {
        try {
            recorder->Flush();
        } catch (const InputFileError& e) {
            engine::Log::Error(e.what());
            exitCode = 1;
        }
    }
    return exitCode;
}

std::optional<std::string> UnknownSongProblem(const Options& options) {
    if (!options.song) return std::nullopt;
    const PlayerData* data = SingletonMono<PlayerData>::Instance();
    // Without a loaded list a wrong ID cannot be told from a failed load, so the caller's own
    // error stands.
    if (!data || data->listSongPlayData.empty()) return std::nullopt;
    std::string songs;
    for (const auto& song : data->listSongPlayData) {
        if (!song || !song->songContent) continue;
        if (song->songContent->songID == *options.song) return std::nullopt;
        // Builds "1 First, 2 Second": the separator is left out while the text is empty. It is
        // used only if no entry matches.
        songs += fmt::format("{}{} {}", songs.empty() ? "" : ", ", song->songContent->songID, song->songContent->title);
    }
    return fmt::format("--song {}: the catalogue has no song with that ID (its songs: {})", *options.song, songs);
}

int EndFailedStart(engine::Engine& engine, const Options& options, const std::string& error, bool songLocked) {
    if (const auto usage = UnknownSongProblem(options)) {
        engine::Log::Error(*usage);
        return EndRun(engine, nullptr, kUsageError);
    }
    engine::Log::Error(songLocked && options.song ? fmt::format("--song {}: {}", *options.song, error) : error);
    return EndRun(engine, nullptr, 1);  // what the loading repaired is saved
}

}  // namespace rr::app
