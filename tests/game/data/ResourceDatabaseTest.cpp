// The resource databases over real archive folders: names to assets, later archives winning,
// the failure rules, and the map settings made from their JSON with the assets they name.

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"
#include "game/data/AnimationDatabase.h"
#include "game/data/CharacterContent.h"
#include "game/data/JsonFileDatabase.h"
#include "game/data/MapSettingDatabase.h"
#include "game/data/ObjectTemplateDatabase.h"
#include "tests/engine/audio/WavBytes.h"
#include "tests/game/data/AssetFolders.h"
#include "tests/game/data/DataFixture.h"
#include "tests/support/SongText.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

namespace wav = test::wav;

// Holds the streaming-assets folder so that it exists before the fixture's engine is made.
struct AssetsFolder {
    test::TempFolder assets_;
};

// Bases are constructed in the order listed, so AssetsFolder must stay ahead of DataFixture, whose
// constructor is given the folder's path. Destruction runs the other way round, so the folder
// outlives the engine. Tests write their archives first, then start a database with Load and look
// assets up by name.
class ResourceDatabaseTest : protected AssetsFolder, public test::DataFixture {
protected:
    ResourceDatabaseTest() : DataFixture(assets_.path()) {}

    // Takes a view with a length rather than a C string, so binary files holding zero bytes can be
    // written too.
    void Write(std::string_view archive, std::string_view file, std::string_view bytes) {
        test::WriteAsset(assets_.path(), archive, file, bytes);
    }
    /// Starts the database's step and runs frames until it calls back (or 120 frames passed).
    template <class Database>
    bool Load() {
        // A failed load does not throw: the callback simply never comes, and Load returns false
        // once the frames are used up.
        bool completed = false;
        Service<Database>().DoStuff([&](IDependency&) { completed = true; });
        RunUntil([&] { return completed; }, 120);
        return completed;
    }
};

TEST_F(ResourceDatabaseTest, JsonFilesByNameAndNoneForAnUnknownName) {
    Write("jsonfiles/configs", "SongListJson.json", "[1]");
    Write("jsonfiles/configs", "GameSettingJson.json", "{}");
    ASSERT_TRUE(Load<JsonFileDatabase>()) << LogText();
    const JsonFileDatabase& files = Service<JsonFileDatabase>();
    ASSERT_TRUE(files.GetResource("SongListJson"));
    EXPECT_EQ(files.GetResource("SongListJson")->text(), "[1]");
    EXPECT_TRUE(files.loaded());
    EXPECT_EQ(log_.count("Loading AssetBundle from path: " +
                         (assets_.path() / "AssetBundle" / "Android" / "jsonfiles" / "configs").string()),
              1);
    // One log entry lists both assets by name order: GameSettingJson comes first although it was
    // written second.
    EXPECT_EQ(log_.count("Loaded GameSettingJson\nLoaded SongListJson"), 1);
    log_.clear();
    EXPECT_FALSE(files.GetResource("songlistjson"));  // names are case-sensitive
    // Looking up an unknown name is no error: it gives null and logs nothing.
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ResourceDatabaseTest, ATemplateInTwoArchivesResolvesToTheLaterOne) {
    // The folders are made even where nothing is written into them, because a missing archive
    // would stop the load, while an empty one does not.
    for (const char* archive : {"prefabs/mapelements/decorator", "prefabs/mapelements/helpers",
                                "prefabs/mapelements/musicnote", "prefabs/mapelements/platform", "prefabs/players"})
        test::MakeArchive(assets_.path(), archive);
    // The same name with x = 1 here and x = 5 in prefabs/players, which loads later, so the lookup
    // below must give 5.
    Write("prefabs/mapelements/helpers", "Marker.prefab.json", R"({"transform": {"position": [1, 0, 0]}})");
    Write("prefabs/players", "Marker.prefab.json", R"({"transform": {"position": [5, 0, 0]}})");
    Write("prefabs/players", "RunnerPip.prefab.json", "{}");
    Write("prefabs/mapelements/platform", "Platform_Short.prefab.json", "{}");
    ASSERT_TRUE(Load<ObjectTemplateDatabase>()) << LogText();
    const ObjectTemplateDatabase& templates = Service<ObjectTemplateDatabase>();
    ASSERT_TRUE(templates.GetResource("Marker"));
    EXPECT_FLOAT_EQ(templates.GetResource("Marker")->transform().localPosition().x, 5.0f);
    EXPECT_TRUE(templates.GetResource("Platform_Short"));
    // Four files but three names: the later Marker takes the place of the earlier one instead of
    // adding an entry.
    EXPECT_EQ(templates.database.size(), 3u);

    // A character finds its runner's template by name.
    CharacterContent pip;
    pip.prefabName = "RunnerPip";
    // Compares addresses: the character gets the database's own template, not a copy.
    EXPECT_EQ(pip.prefab().get(), templates.GetResource("RunnerPip").get());
    EXPECT_TRUE(pip.prefab()->isTemplate());
    pip.prefabName = "RunnerNobody";
    EXPECT_FALSE(pip.prefab());
}

TEST_F(ResourceDatabaseTest, AMissingArchiveStopsTheDatabaseForGood) {
    test::MakeArchive(assets_.path(), "animations/dieanim");
    Write("animations/dieanim", "Die.anim.json", R"({"length": 1.5})");
    test::MakeArchive(assets_.path(), "animations/movement");  // "animations/jumpanim" is missing
    EXPECT_FALSE(Load<AnimationDatabase>());
    // Keeps frames running after the failure, to show that the step neither resumes nor tries
    // again.
    RunSeconds(2.0);
    const AnimationDatabase& clips = Service<AnimationDatabase>();
    EXPECT_FALSE(clips.loaded());
    // One failure line only: animations/wallrunanim is missing too, but the database stops before
    // it gets there.
    EXPECT_EQ(log_.count("Failed to load Asset Bundle"), 1);
    ASSERT_TRUE(clips.GetResource("Die"));  // what came before stays
    EXPECT_FLOAT_EQ(clips.GetResource("Die")->length(), 1.5f);
    // This archive does exist, so its absence from the log shows that loading stopped at the one
    // before it.
    EXPECT_EQ(log_.count("animations/movement"), 0);  // nothing after the failure is loaded
}

TEST_F(ResourceDatabaseTest, AnUnreadableAssetIsReportedAndTheRestLoads) {
    for (const char* archive : {"animations/dieanim", "animations/jumpanim", "animations/movement", "animations/wallrunanim"})
        test::MakeArchive(assets_.path(), archive);
    Write("animations/jumpanim", "Jump.anim.json", R"({"length": 0.8})");
    // Well-formed JSON with a negative length: the value is refused, not the syntax. Unlike a
    // missing archive, this costs only the one clip.
    Write("animations/jumpanim", "Bad.anim.json", R"({"length": -1})");
    ASSERT_TRUE(Load<AnimationDatabase>()) << LogText();
    const AnimationDatabase& clips = Service<AnimationDatabase>();
    EXPECT_TRUE(clips.GetResource("Jump"));
    EXPECT_FALSE(clips.GetResource("Bad"));
    const auto errors = log_.texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Bad.anim.json"), std::string::npos) << errors[0];
}

class MapSettingDatabaseTest : public ResourceDatabaseTest {
protected:
    // Lays out the clip archives and one song archive with a good setting and three bad ones.
    // MorningReel refers to the other files by bare name; the notes and the audio are both called
    // "morning", and the member that names them decides which kind is meant.
    void SetUp() override {
        for (const char* archive : {"animations/dieanim", "animations/jumpanim", "animations/movement", "animations/wallrunanim"})
            test::MakeArchive(assets_.path(), archive);
        Write("animations/movement", "Victory.anim.json", R"({"length": 2})");
        // A tiny mono WAV of 16-bit samples: four samples at 8000 a second, or half a millisecond
        // of sound.
        const wav::Bytes clip = wav::Riff({wav::Chunk("fmt ", wav::Fmt(1, 1, 8000, 16)), wav::Chunk("data", wav::Le16s({0, 1, 2, 3}))});
        // Built from the iterator range because the audio holds zero bytes, at which a C string
        // would end.
        Write("songs/songsettings", "morning.wav", std::string(clip.begin(), clip.end()));
        Write("songs/songsettings", "morning.txt", test::SongText({test::NoteLine(0, 0.5f)}));
        Write("songs/songsettings", "MorningReel.json",
              R"({"music": "morning", "songData": "morning", "kLengthFactor": 12, "winAnimChain": ["Victory"]})");
        Write("songs/songsettings", "Broken.json", R"({"music": "nothing-of-that-name"})");
        Write("songs/songsettings", "Silent.json", R"({"songData": "morning"})");
        // 1e20 is a valid number, so it passes the parser and is refused by the range check of 1
        // to 1000.
        Write("songs/songsettings", "TooFast.json", R"({"music": "morning", "songData": "morning", "kLengthFactor": 1e20})");
    }
};

TEST_F(MapSettingDatabaseTest, MakesEachMapSettingWithTheAssetsItNamesOnceTheClipsAreLoaded) {
    bool mapSettingsDone = false;
    // Started before the clips on purpose. Load cannot be used here, since it would spend its
    // frames waiting for clips that nobody has begun to load.
    Service<MapSettingDatabase>().DoStuff([&](IDependency&) { mapSettingsDone = true; });
    RunSeconds(0.5);
    EXPECT_FALSE(mapSettingsDone);  // its settings name clips: it waits for the clips
    bool clipsDone = false;
    Service<AnimationDatabase>().DoStuff([&](IDependency&) { clipsDone = true; });
    ASSERT_TRUE(RunUntil([&] { return mapSettingsDone; }, 120)) << LogText();
    // The clips must have finished by the time the map settings call back, whichever step was
    // started first.
    EXPECT_TRUE(clipsDone);

    const auto setting = Service<MapSettingDatabase>().GetResource("MorningReel");
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->name, "MorningReel");
    EXPECT_FLOAT_EQ(setting->kLengthFactor, 12.0f);
    ASSERT_TRUE(setting->music);
    EXPECT_EQ(setting->music->channels(), 1);
    ASSERT_TRUE(setting->songData);
    EXPECT_EQ(setting->songData->text(), test::SongText({test::NoteLine(0, 0.5f)}));
    ASSERT_EQ(setting->winAnimChain.size(), 1u);
    // The chain holds the clip itself, looked up from the name in the JSON.
    EXPECT_EQ(setting->winAnimChain[0]->name(), "Victory");

    EXPECT_FALSE(Service<MapSettingDatabase>().GetResource("Broken"));
    EXPECT_FALSE(Service<MapSettingDatabase>().GetResource("morning"));  // the notes are not a map setting
    // Each refused setting is an error line naming its file and the member at fault.
    for (const char* line : {"Map setting 'Broken' (songs/songsettings/Broken.json) is left out: map setting "
                             "'Broken': member \"music\" names an audio clip 'nothing-of-that-name' that does not exist",
                             "Map setting 'Silent' (songs/songsettings/Silent.json) is left out: map setting 'Silent': "
                             "member \"music\" is missing: a level cannot play without its audio",
                             "Map setting 'TooFast' (songs/songsettings/TooFast.json) is left out: map setting "
                             "'TooFast': member \"kLengthFactor\" must be 1 to 1000, not 1e+20"}) {
        // A count of one also shows that a refusal does not end the load: each bad setting is
        // reported, and MorningReel is still made.
        EXPECT_EQ(log_.count(line), 1) << line << "\n" << LogText();
    }
    EXPECT_FALSE(Service<MapSettingDatabase>().GetResource("Silent"));
    EXPECT_FALSE(Service<MapSettingDatabase>().GetResource("TooFast"));
    EXPECT_EQ(log_.count("Loaded MorningReel"), 1);
}

}  // namespace
}  // namespace rr
