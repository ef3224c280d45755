#pragma once
// A whole level of a shipped song, played headless in a fresh engine with a fresh player folder:
// what the whole-level tests drive. The engine and the simulation stay alive after the run, so a
// test can look at the scene, the storage and the song afterwards.

#include "engine/core/Engine.h"
#include "game/core/ComputationUtilities.h"
#include "game/core/OpUtils.h"
#include "game/devtools/AutoPilot.h"
#include "game/devtools/LevelSimulation.h"
#include "game/gameplay/MapElementNames.h"
#include "game/gameplay/MapSetting.h"
#include "game/song/SongData.h"
#include "tests/support/BuiltGameConfig.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <memory>

namespace rr::test {

/// The catalogue's songs, by ID.
inline constexpr int kShippedSongs[] = {1, 2, 3, 4, 5};

class LevelTestRig {
public:
    /// `assets`: the streaming-assets folder, the built one when empty.
    explicit LevelTestRig(std::shared_ptr<engine::InputSource> input, SimulationOptions options = {},
                          std::uint32_t seed = 1, const std::filesystem::path& assets = {})
        : data_("level"), engine_(Config(data_.path(), assets)) {
        OpUtils::Seed(seed);
        ComputationUtilities::Seed(seed);
        simulation_ = std::make_unique<LevelSimulation>(engine_, std::move(input), std::move(options));
    }

    static std::shared_ptr<AutoPilot> Pilot(AutoPilotMode mode, std::uint32_t seed = 1) {
        AutoPilotSettings settings;
        settings.mode = mode;
        settings.seed = seed;
        return std::make_shared<AutoPilot>(settings);
    }

    /// Opens and plays the level; the result.
    const SimulationResult& Play() {
        if (simulation_->Open()) simulation_->Run();
        return simulation_->result();
    }

    engine::Engine& engine() { return engine_; }
    LevelSimulation& simulation() { return *simulation_; }

    /// The score a run that catches every note outside the walls earns: each such note and the end
    /// of every platform but the last (whose end marker the track builder turns off).
    static int ImpliedPerfectScore(const MapSetting& setting) {
        const NoteList& notes = SongData::Instance()->notes;
        int catchable = 0, platforms = 0;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            if (notes[i].noteTemplateName != MapElementNames::kMusicNoteWithWall) ++catchable;
            if (i == 0 || !notes[i - 1].linkWithTheNext) ++platforms;
        }
        return catchable * setting.scoreOnHitANote + (platforms - 1) * setting.scoreOnCompleteAPlatform;
    }
    static int CatchableNotes() {
        int catchable = 0;
        for (const auto& note : SongData::Instance()->notes)
            if (note.noteTemplateName != MapElementNames::kMusicNoteWithWall) ++catchable;
        return catchable;
    }

private:
    static engine::EngineConfig Config(const std::filesystem::path& data, const std::filesystem::path& assets) {
        engine::EngineConfig config = BuiltGameConfig(data);
        if (!assets.empty()) config.streamingAssetsPath = assets;
        return config;
    }

    TempFolder data_;
    engine::Engine engine_;
    std::unique_ptr<LevelSimulation> simulation_;
};

}  // namespace rr::test
