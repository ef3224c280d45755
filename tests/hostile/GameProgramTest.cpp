// rhythm-runner against hostile command lines, data folders and shipped data: every bad value is a
// clear error with the right exit status, and what the player has stored is never lost.

#include "tests/hostile/HostileFixture.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace rr::test {
namespace {

constexpr const char* kMinuetSetting = "AssetBundle/Android/songs/songsettings/MinuetInG.json";
constexpr const char* kGameSetting = "AssetBundle/Android/jsonfiles/configs/GameSettingJson.json";
constexpr const char* kSongList = "AssetBundle/Android/jsonfiles/configs/SongListJson.json";

class GameProgramTest : public HostileFixture {};

TEST_F(GameProgramTest, BadCommandLinesAreUsageErrorsThatTouchNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"--data-dir", ""}, "--data-dir"},
        {{"--at", "nan", "--screenshot", "x.png"}, "--at"},
        {{"--at", "inf", "--screenshot", "x.png"}, "--at"},
        {{"--at", "-1", "--screenshot", "x.png"}, "--at"},
        {{"--seed", "many"}, "--seed"},
        {{"--window-size", "0x0"}, "--window-size"},
        {{"--window-size", "99999x99999"}, "--window-size"},
        {{"--autopilot", "clever"}, "--autopilot"},
        {{"--scene", "Elsewhere"}, "--scene"},
        {{"--no-such-option"}, "--no-such-option"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ExpectRefused(Game(c.args), 2, {c.says});
        ExpectPrefsUntouched();
    }
}

// The game saves the run before it writes the side outputs; a side output that fails is reported
// and makes the exit status 1, and the song stays completed.
TEST_F(GameProgramTest, AFailingRecordFileCostsNothingOfTheWonRun) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const ProgramRun run = Game({"--song", "5", "--record", "/dev/full"});
    ExpectRefused(run, 1, {"/dev/full"});
    EXPECT_NE(run.out.find("win"), std::string::npos) << run.out;
    const nlohmann::json record = StoredRecord();
    EXPECT_EQ(record.at("numberOfSongCompleted"), 2);
    EXPECT_EQ(record.at("songRecords").at("5").at("achievedStars"), 3);
    // The won level's gems and the reward wheel's free spin (one of its table's prizes).
    const int wheelGems = record.at("gemCount").get<int>() - 140;
    EXPECT_TRUE(wheelGems == 10 || wheelGems == 15 || wheelGems == 20 || wheelGems == 25 || wheelGems == 30 ||
                wheelGems == 50 || wheelGems == 100 || wheelGems == 200) << wheelGems;
}

// A record file that cannot even be made is refused before the level starts.
TEST_F(GameProgramTest, ARecordFileThatCannotBeMadeIsRefusedBeforeTheRun) {
    const std::filesystem::path folder = root_.path() / "recordings";
    std::filesystem::create_directories(folder);
    ExpectRefused(Game({"--song", "5", "--record", folder.string()}), 1, {folder.string()});
    ExpectPrefsUntouched();
}

TEST_F(GameProgramTest, ASaveThatFailsIsReportedOnceAndTheOldFileStays) {
    // Readable by all (the game runs as nobody when the tests run as root), writable by none.
    using std::filesystem::perms;
    std::filesystem::permissions(root_.path(), perms::owner_all | perms::group_read | perms::group_exec |
                                                   perms::others_read | perms::others_exec);
    std::filesystem::permissions(data_ / "prefs.json", perms::owner_read | perms::group_read | perms::others_read);
    std::filesystem::permissions(data_, perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                            perms::others_read | perms::others_exec);
    const ProgramRun run = Game({"--song", "5"}, true);
    std::filesystem::permissions(data_, perms::owner_all);
    ExpectRefused(run, 1, {"prefs.json"});
    ExpectPrefsUntouched();
}

TEST_F(GameProgramTest, TheLogGoesToTheDataFolderWithVerboseToo) {
    const ProgramRun run = Game({"--song", "5", "--verbose"});
    ASSERT_EQ(run.status, 0) << run.Describe();
    const std::string log = ReadText(data_ / "rhythm-runner.log");
    EXPECT_NE(log.find("[info]"), std::string::npos) << log.substr(0, 400);
}

TEST_F(GameProgramTest, TheContentSampleFailsWhenItsFileCannotBeRead) {
    const std::filesystem::path assets = AssetsCopy();
    std::filesystem::remove(assets / "Ostrel_Kestrelon.bin");
    ExpectRefused(Game({"--scene", "SampleReadContents", "--assets-dir", assets.string()}), 1, {"Ostrel_Kestrelon.bin"});
}

// A damaged shipped file is named with the member that is wrong; the level does not start, and the
// player's progress is kept.
TEST_F(GameProgramTest, BadShippedDataIsRefusedNamingTheFileAndMember) {
    struct Case {
        const char* file;
        const char* pointer;
        nlohmann::json value;
        const char* member;
    } cases[] = {
        {kMinuetSetting, "/kLengthFactor", 1e20, "kLengthFactor"},
        {kMinuetSetting, "/kLengthFactor", 0, "kLengthFactor"},
        {kMinuetSetting, "/scoreOnHitANote", 2'000'000'000, "scoreOnHitANote"},
        {kMinuetSetting, "/scoreOnHitANote", -15, "scoreOnHitANote"},
        {kMinuetSetting, "/kMapPlatformBufferCount", 1'000'000'000, "kMapPlatformBufferCount"},
        {kMinuetSetting, "/kGravityAcceleration", 9.8, "kGravityAcceleration"},  // gravity pulls down: negative
        {kMinuetSetting, "/starPositions", nlohmann::json::array({{{"percent", 0.5}}, {{"percent", 0.6}}, {{"percent", 0.7}},
                                                                 {{"percent", 1.0}}}), "starPositions"},
        {kMinuetSetting, "/music", nullptr, "music"},
        {kGameSetting, "/swipeSensitive", 0, "swipeSensitive"},
        {kSongList, "/1/songID", 1, "Song-1"},  // two songs with one ID
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.pointer + " = " + c.value.dump());
        ResetStoredPrefs();
        const std::filesystem::path assets = root_.path() / ("assets-" + std::to_string(&c - cases));
        CopyTree(RR_BUILT_ASSETS_DIR, assets);
        SetMember(assets / c.file, c.pointer, c.value);
        const std::string fileName = std::filesystem::path(c.file).filename().replace_extension().string();
        ExpectRefused(Game({"--song", "5", "--assets-dir", assets.string()}), 1, {fileName, c.member});
        ExpectProgressKept();
        std::filesystem::remove_all(assets);
    }
}

// A stored record with values no play could have made: the record is repaired to the nearest sound
// value (or, for a value of the wrong kind, kept aside and started anew), the level plays, and the
// win is saved.
TEST_F(GameProgramTest, UnsoundRecordsAreRepairedOrKeptAsideAndTheLevelStillPlays) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        std::function<void(const nlohmann::json&)> expect;
    } cases[] = {
        {"a character not in the catalogue", [](nlohmann::json& r) { r["currentCharacterID"] = 999; },
         [](const nlohmann::json& r) { EXPECT_EQ(r.at("currentCharacterID"), 0); }},
        {"negative gems", [](nlohmann::json& r) { r["gemCount"] = -5; },
         [](const nlohmann::json& r) {  // repaired to 0, then the wheel's one spin (10 to 200)
             EXPECT_GE(r.at("gemCount"), 10);
             EXPECT_LE(r.at("gemCount"), 200);
         }},
        {"the least int of gems", [](nlohmann::json& r) { r["gemCount"] = INT32_MIN; },
         [](const nlohmann::json& r) {  // repaired to 0, then the wheel's one spin (10 to 200)
             EXPECT_GE(r.at("gemCount"), 10);
             EXPECT_LE(r.at("gemCount"), 200);
         }},
        {"negative songs completed", [](nlohmann::json& r) { r["numberOfSongCompleted"] = -7; },
         [](const nlohmann::json& r) { EXPECT_EQ(r.at("numberOfSongCompleted"), 1); }},
        {"more songs completed than a record holds", [](nlohmann::json& r) { r["numberOfSongCompleted"] = INT32_MAX; },
         [](const nlohmann::json& r) { EXPECT_EQ(r.at("numberOfSongCompleted"), 1'000'000'000) << "repaired, then not wrapped"; }},
        {"99 stars", [](nlohmann::json& r) { r["songRecords"]["1"]["achievedStars"] = 99; },
         [](const nlohmann::json& r) { EXPECT_EQ(r.at("songRecords").at("1").at("achievedStars"), 3); }},
        {"a negative best score", [](nlohmann::json& r) { r["songRecords"]["1"]["achievedScore"] = -100; },
         [](const nlohmann::json& r) { EXPECT_EQ(r.at("songRecords").at("1").at("achievedScore"), 0); }},
        {"a song record under another song's key",
         [](nlohmann::json& r) { r["songRecords"]["2"] = {{"songID", 5}, {"achievedStars", 1}, {"achievedScore", 10}}; },
         [](const nlohmann::json& r) { EXPECT_EQ(r.at("songRecords").at("2").at("songID"), 2); }},
        {"gems of the wrong kind (kept aside)", [](nlohmann::json& r) { r["gemCount"] = true; },
         [](const nlohmann::json& r) { EXPECT_EQ(r.at("numberOfSongCompleted"), 1) << "a new record, one song completed"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStoredPrefs();
        nlohmann::json record = FixtureRecord();
        c.change(record);
        StoreRecordText(record.dump());
        // Ode to Joy: free, so a record started anew owns it too.
        const ProgramRun run = Game({"--song", "2"});
        ASSERT_EQ(run.status, 0) << run.Describe();
        EXPECT_NE(run.out.find("win"), std::string::npos) << run.out;
        const nlohmann::json after = StoredRecord();
        c.expect(after);
        EXPECT_EQ(after.at("songRecords").at("2").at("achievedStars"), 3) << "the win is saved";
    }
}

// A preference file the game cannot read is moved aside, never written over, and the game starts
// with fresh preferences.
TEST_F(GameProgramTest, UnreadablePreferenceFilesAreKeptAsideAndTheGameStartsFresh) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"nested too deep", [](const std::filesystem::path& f) { WriteText(f, DeeplyNestedJson(100'000)); }},
        {"far too large", [](const std::filesystem::path& f) { WriteSparseFile(f, std::uintmax_t{200} << 20); }},
        {"not JSON", [](const std::filesystem::path& f) { WriteText(f, std::string("\x00\xff{\"values\": [", 12)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path data = root_.path() / c.name;
        std::filesystem::create_directories(data);
        c.make(data / "prefs.json");
        const std::uintmax_t size = std::filesystem::file_size(data / "prefs.json");
        const ProgramRun run = Game({"--song", "1", "--data-dir", data.string()});  // a fresh player owns song 1
        ASSERT_EQ(run.status, 0) << run.Describe();
        std::uintmax_t keptSize = 0;
        for (const auto& entry : std::filesystem::directory_iterator(data))
            if (entry.path().filename().string().starts_with("prefs.json.unreadable-")) keptSize = entry.file_size();
        EXPECT_EQ(keptSize, size) << "the unreadable file is kept whole";
        EXPECT_NE(ReadText(data / "prefs.json").find("PlayerData"), std::string::npos);
    }
}

}  // namespace
}  // namespace rr::test
