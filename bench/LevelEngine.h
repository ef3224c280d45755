#pragma once
// What a benchmark that plays a level starts from: a fresh player folder, the built streaming
// assets, the fixed 1/60 s frame clock and the shared random generators seeded alike, so every run
// plays the same frames.

#include "bench/AllocationCounter.h"
#include "bench/ShippedAssets.h"
#include "engine/core/Engine.h"
#include "game/core/ComputationUtilities.h"
#include "game/core/OpUtils.h"
#include "game/devtools/LevelSimulation.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/gameplay/MusicSystem.h"
#include "game/song/SongData.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>

namespace rr::bench {

struct LevelEngine {
    /// `assets`: the streaming-assets folder, the built one when empty.
    explicit LevelEngine(const std::string& name, const std::filesystem::path& assets = {})
        : data(name), engine(Config(data, assets)) {
        OpUtils::Seed(1);
        ComputationUtilities::Seed(1);
    }

    static engine::EngineConfig Config(const test::TempFolder& folder, const std::filesystem::path& assets) {
        engine::EngineConfig config;
        config.fixedFrameTime = 1.0 / 60.0;
        config.persistentDataPath = folder.path();
        config.streamingAssetsPath = assets.empty() ? ShippedAssets() : assets;
        return config;
    }

    test::TempFolder data;
    engine::Engine engine;
};

/// Heap allocations of the frames a level plays steadily: ten seconds in, the composer playing,
/// the music not yet at the song's last note, and the frame before steady too (so the frame a
/// level settles in is left out). Totals over runs.
class SteadyFrames {
public:
    /// Keeps the call stacks of the first allocations in steady frames (AllocationCounter.h), over
    /// every run.
    void RecordStacks() { recordStacks_ = true; }
    /// A new run starts (a fresh level).
    void StartRun() { wasSteady_ = false; }
    /// Called from the level's onFrame; true when this frame counted.
    bool Sample(const LevelSimulation& level) {
        const auto* composer = level.composer();
        const bool steady = level.engine().time().time > 10.0 && composer &&
                            composer->state() == GameplayComposer::State::Play && BeforeTheLastNote(*composer);
        const bool counted = wasSteady_ && steady;
        if (recordStacks_ && steady && !wasSteady_) {
            if (recordingStarted_) ResumeRecordingStacks();
            else StartRecordingStacks();
            recordingStarted_ = true;
        }
        if (recordStacks_ && !steady) StopRecordingStacks();
        if (recordStacks_ && !counted) ForgetRecordedStacksAfter(stacksBefore_);  // a frame left out
        if (recordStacks_) stacksBefore_ = RecordedStackCount();
        if (counted) {
            frames_ += 1.0;
            allocations_ += static_cast<double>(Allocations() - before_);
        }
        wasSteady_ = steady;
        before_ = Allocations();
        return counted;
    }
    double allocationsPerFrame() const { return frames_ > 0 ? allocations_ / frames_ : 0.0; }
    /// Steady frames counted so far, over every run.
    double frames() const { return frames_; }

private:
    // The song's end (the win, its analytics, the victory dance) happens once a level, not steadily.
    static bool BeforeTheLastNote(const GameplayComposer& composer) {
        const SongData* song = SongData::Instance();
        return composer.musicSystem && song &&
               composer.musicSystem->CurrentMusicNoteIndex() + 1 < static_cast<int>(song->notes.size());
    }

    bool wasSteady_ = false;
    bool recordStacks_ = false;
    bool recordingStarted_ = false;
    std::size_t stacksBefore_ = 0;
    std::size_t before_ = 0;
    double frames_ = 0.0;
    double allocations_ = 0.0;
};

}  // namespace rr::bench
