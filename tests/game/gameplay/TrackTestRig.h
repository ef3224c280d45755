#pragma once
// A headless engine with the shipped track templates loaded (from the source assets folder) and a
// way to build a generator over a small song described note by note.

#include "game/devtools/TrackRig.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MapSetting.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SongText.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

namespace rr::test {

struct TestNote {
    float time = 0.0f;
    bool link = false;
    std::string platform = "FlatPlatform";
    std::string note = "MusicNote";
    float x = 0.0f;
    float circlesPerZ = 0.0f;
    float beforeLanding = 0.1f;
};

class TrackTest : public EngineTest {
protected:
    static engine::EngineConfig Config() {
        engine::EngineConfig config = MakeConfig();
        config.streamingAssetsPath = RR_SOURCE_ASSETS_DIR;
        return config;
    }
    TrackTest() : EngineTest(Config()), rig_(std::make_unique<TrackRig>(engine_)) {}

    static std::string Song(const std::vector<TestNote>& notes) {
        std::string text = "id\tname\ttime";
        int id = 0;
        for (const TestNote& n : notes)
            text += "\n" + NoteLine(id++, n.time,
                                    {{3, fmt::format("{}", n.x)},
                                     {10, n.platform},
                                     {11, n.link ? "1" : "0"},
                                     {12, fmt::format("{}", n.circlesPerZ)},
                                     {13, n.note},
                                     {16, fmt::format("{}", n.beforeLanding)}});
        return text;
    }

    /// Notes at the given times, one platform each.
    static std::vector<TestNote> At(std::initializer_list<float> times) {
        std::vector<TestNote> notes;
        for (float t : times) notes.push_back(TestNote{t});
        return notes;
    }

    MapGenerator& Build(const std::vector<TestNote>& notes, MapSetting setting = {}, float endTimePadding = 1.0f) {
        return rig_->Build(Song(notes), std::move(setting), rig_->LoadTheme("Meadow"), endTimePadding);
    }

    std::unique_ptr<TrackRig> rig_;
};

}  // namespace rr::test
