// The shipped clips of the runner: every clip of the four archives loads, moves only the rig's
// bones (positions on the hips alone) and has a length fit for its use; every clip a level names
// and every clip of every shipped map setting is there.

#include "engine/anim/AnimationClip.h"
#include "engine/core/Log.h"
#include "game/core/SingletonMono.h"
#include "game/data/AnimationDatabase.h"
#include "game/gameplay/MapElementNames.h"
#include "game/gameplay/MapSettingLoader.h"
#include "tests/support/EngineTest.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>

namespace {

const std::filesystem::path kAssets = RR_SOURCE_ASSETS_DIR;

class ShippedClips : public rr::test::EngineTest {
protected:
    static engine::EngineConfig Config() {
        engine::EngineConfig config = MakeConfig();
        config.streamingAssetsPath = kAssets;
        return config;
    }
    ShippedClips() : EngineTest(Config()), clips(*rr::SingletonMono<rr::AnimationDatabase>::Instance()) {
        bool done = false;
        clips.DoStuff([&](rr::IDependency&) { done = true; });
        for (int i = 0; i < 2000 && !done; ++i) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        loaded = done;
    }

    engine::LogCapture log;  // before the loading: its errors are kept
    rr::AnimationDatabase& clips;
    bool loaded = false;
};

TEST_F(ShippedClips, EveryClipLoadsAndMovesOnlyTheRigsBones) {
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty()) << log.texts(engine::LogLevel::Error).front();
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets / "AssetBundle/Android/animations"))
        if (entry.path().string().ends_with(".anim.json")) ++files;
    EXPECT_EQ(clips.database.size(), files);  // every file decoded, under a name of its own

    const std::set<std::string> bones = {"Hips", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR"};
    for (const auto& [name, clip] : clips.database) {
        SCOPED_TRACE(name);
        EXPECT_EQ(clip->name(), name);
        EXPECT_FALSE(clip->tracks().empty());
        // The one clip that is not the runner's: the spin of a star of the progress bar.
        const bool star = name == "StarAchieved";
        for (const engine::BoneTrack& track : clip->tracks()) {
            EXPECT_TRUE(star ? track.bone == "StarIcon" : bones.contains(track.bone)) << track.bone;
            if (track.bone != "Hips") {
                EXPECT_TRUE(track.positions.empty()) << track.bone;
            }
            for (const engine::PositionKey& key : track.positions) {
                EXPECT_GE(key.position.y, 0.0f);  // the hips stay above the ground
                EXPECT_LE(key.position.y, 1.6f);
            }
        }
    }
}

TEST_F(ShippedClips, LengthsFitTheirUse) {
    ASSERT_TRUE(loaded);
    struct Range {
        const char* name;
        float min, max;
        bool loop;
    };
    for (const Range& r : {Range{"RunLoop", 0.6f, 0.8f, true}, Range{"Landing", 0.25f, 0.35f, false},
                           Range{"AirLoop", 0.3f, 1.0f, true}, Range{"Idle", 1.0f, 3.0f, true},
                           Range{"VictoryCheer", 1.0f, 3.0f, false}, Range{"VictorySpin", 1.0f, 3.0f, false},
                           Range{"VictoryHop", 1.0f, 3.0f, false}, Range{"WallRun", 0.5f, 0.8f, true}}) {
        SCOPED_TRACE(r.name);
        const auto clip = clips.GetResource(r.name);
        ASSERT_TRUE(clip);
        EXPECT_GE(clip->length(), r.min);
        EXPECT_LE(clip->length(), r.max);
        EXPECT_EQ(clip->loop(), r.loop);
    }
    for (std::string_view name : rr::MapElementNames::kNoteClips)
        EXPECT_TRUE(clips.GetResource(std::string(name))) << name << " is named by levels but not shipped";
}

TEST_F(ShippedClips, EveryMapSettingFindsItsClips) {
    ASSERT_TRUE(loaded);
    rr::AssetLookup lookup;
    lookup.animationClip = [this](const std::string& name) { return clips.GetResource(name); };
    int settings = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kAssets / "AssetBundle/Android/songs/songsettings")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++settings;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json json = nlohmann::json::parse(text.str());
        json.erase("music");  // built with the songs, not part of this check
        json.erase("songData");
        const rr::MapSetting s = rr::MapSettingLoader::LoadMapSetting(json, entry.path().stem().string(), lookup);
        EXPECT_TRUE(s.idleAnim);
        for (const auto* chain : {&s.defaultDieAnim, &s.leftDieAnim, &s.rightDieAnim, &s.wallDieAnim,
                                  &s.beforeWinAnimChainStart, &s.beforeWinAnimChainLoop, &s.beforeWinAnimChainEnd,
                                  &s.winAnimChain})
            EXPECT_FALSE(chain->empty());
        EXPECT_GT(s.ChainLength(s.winAnimChain), 1.0f);
    }
    EXPECT_GE(settings, 5);
}

}  // namespace
