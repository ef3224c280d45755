// rhythm-runner against hostile command lines, data folders and shipped data: every bad value is a
// clear error with the right exit status, and what the player has stored is never lost.

#include "tests/hostile/HostileFixture.h"

#include <unistd.h>

#include <filesystem>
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
    EXPECT_EQ(record.at("gemCount"), 140);
}

TEST_F(GameProgramTest, ASaveThatFailsIsReportedOnceAndTheOldFileStays) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    std::filesystem::permissions(data_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const ProgramRun run = Game({"--song", "5"});
    std::filesystem::permissions(data_, std::filesystem::perms::owner_all);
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
        {kMinuetSetting, "/kGravityAcceleration", -9.8, "kGravityAcceleration"},
        {kMinuetSetting, "/starPositions", nlohmann::json::array({{{"percent", 0.5}}, {{"percent", 0.6}}, {{"percent", 0.7}},
                                                                 {{"percent", 1.0}}}), "starPositions"},
        {kMinuetSetting, "/music", nullptr, "music"},
        {kGameSetting, "/swipeSensitive", 0, "swipeSensitive"},
        {kSongList, "/1/songID", 1, "songID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.pointer + " = " + c.value.dump());
        const std::filesystem::path assets = root_.path() / ("assets-" + std::to_string(&c - cases));
        CopyTree(RR_BUILT_ASSETS_DIR, assets);
        SetMember(assets / c.file, c.pointer, c.value);
        const std::string fileName = std::filesystem::path(c.file).filename().replace_extension().string();
        ExpectRefused(Game({"--song", "5", "--assets-dir", assets.string()}), 1, {fileName, c.member});
        ExpectProgressKept();
        std::filesystem::remove_all(assets);
    }
}

}  // namespace
}  // namespace rr::test
