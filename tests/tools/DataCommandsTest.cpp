// rr-tool load and rr-tool prefs show, on a complete streaming-assets folder (the shipped JSON
// texts, the other archives empty) and a fresh data folder.

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/game/data/AssetFolders.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;

class DataCommands : public ::testing::Test {
protected:
    void SetUp() override { test::MakeLoadableAssets(dir_ / "assets"); }
    std::string dataDir() const { return (dir_ / "data").string(); }
    std::string assetsDir() const { return (dir_ / "assets").string(); }

    test::TempFolder folder_{"tool-data"};
    const fs::path dir_ = folder_.path();
    engine::LogCapture quiet_;  // the loading's log lines stay off the test output
};

TEST_F(DataCommands, HelpForEachCommand) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"load", "--help"}, {"prefs", "--help"},
                                                   {"prefs", "show", "--help"}}) {
        const ToolRun run = RunWith(args);
        EXPECT_EQ(run.status, 0) << args.front();
        EXPECT_NE(run.out.find("Usage"), std::string::npos) << run.out;
    }
    EXPECT_NE(RunWith({"load"}).status, 0);  // --data-dir is required
}

TEST_F(DataCommands, LoadPrintsTheLoadingInOrderThenTheNewPlayerRecord) {
    const ToolRun run = RunWith({"load", "--data-dir", dataDir(), "--assets-dir", assetsDir()});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    std::istringstream lines(run.out);
    std::string first;
    std::getline(lines, first);
    EXPECT_NE(first.find("start    JsonFileDatabase"), std::string::npos) << first;
    const std::size_t lastStart = run.out.rfind("start    PlayerData");
    const std::size_t mapSettingsDone = run.out.find("done     MapSettingDatabase");
    ASSERT_NE(lastStart, std::string::npos);
    EXPECT_LT(mapSettingsDone, lastStart);
    EXPECT_NE(run.out.find("progress 0\n"), std::string::npos);
    EXPECT_NE(run.out.find("progress 1\nLoading completed after "), std::string::npos) << run.out;
    const std::size_t record = run.out.find("Player record:\n");
    ASSERT_NE(record, std::string::npos);
    const auto json = nlohmann::json::parse(run.out.substr(record + 15));
    EXPECT_EQ(json["gemCount"], 100);
    EXPECT_EQ(json["currentSongID"], 1);
    EXPECT_EQ(json["songRecords"].size(), 5u);
    EXPECT_TRUE(json["purchasedContents"].contains("Song-1") && json["purchasedContents"].contains("Song-2"));

    // The record was flushed on leaving the loading scene; a second run reads it back.
    EXPECT_TRUE(engine::PreferenceStore(dataDir()).HasKey("PlayerData"));
    const ToolRun again = RunWith({"load", "--data-dir", dataDir(), "--assets-dir", assetsDir(), "--json"});
    ASSERT_EQ(again.status, 0) << again.err;
    const auto doc = nlohmann::json::parse(again.out);
    EXPECT_TRUE(doc["completed"].get<bool>());
    EXPECT_EQ(doc["playerRecord"]["firstOpenTime"], json["firstOpenTime"]);
    EXPECT_EQ(doc["steps"][0]["event"], "start");
    EXPECT_EQ(doc["steps"][0]["loader"], "JsonFileDatabase");
    EXPECT_EQ(doc["steps"].back()["progress"], 1.0);
    EXPECT_TRUE(doc["unfinished"].empty());
}

TEST_F(DataCommands, LoadWithoutAnAssetsFolderFails) {
    const ToolRun run = RunWith({"load", "--data-dir", dataDir(), "--assets-dir", (dir_ / "nowhere").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no streaming-assets folder there"), std::string::npos) << run.err;
}

TEST_F(DataCommands, LoadThatCannotCompleteSaysWhatItWaitsFor) {
    fs::create_directories(dir_ / "empty");  // no archive at all
    const ToolRun run = RunWith({"load", "--data-dir", dataDir(), "--assets-dir", (dir_ / "empty").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("the loading did not complete"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("JsonFileDatabase, ObjectTemplateDatabase"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("PlayerData (not started)"), std::string::npos) << run.err;
}

// An asset that cannot be loaded is left out and the loading completes; the check still fails.
TEST_F(DataCommands, LoadThatLeftAnAssetOutFails) {
    std::ofstream(dir_ / "assets" / "AssetBundle" / "Android" / "prefabs" / "mapelements" / "helpers" / "Far.prefab.json")
        << R"({"components": [{"type": "BoxCollider", "center": [0, 1e30, 0]}]})";
    const ToolRun run = RunWith({"load", "--data-dir", dataDir(), "--assets-dir", assetsDir()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("the loading completed, but with 1 error"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("PlayerData"), std::string::npos) << "what loaded is still shown: " << run.out;
}

TEST_F(DataCommands, PrefsShowListsEveryKeyWithItsKind) {
    engine::PreferenceStore store(dataDir());
    store.SetString("PlayerData", R"({"gemCount":100})");
    store.SetInt("kPlayCount", 3);
    store.SetFloat("total_time", 12.5f);
    store.SetString("note", "a \"quoted\" text");
    ASSERT_TRUE(store.Flush());
    const ToolRun run = RunWith({"prefs", "show", "--data-dir", dataDir()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("4 keys"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("PlayerData (string, JSON):\n{\n  \"gemCount\": 100\n}"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("kPlayCount (int): 3\n"), std::string::npos);
    EXPECT_NE(run.out.find("total_time (float): 12.5\n"), std::string::npos);
    EXPECT_NE(run.out.find(R"(note (string): "a \"quoted\" text")"), std::string::npos) << run.out;
}

// A record nested deeper than any the game writes is named, not parsed; the other keys still show.
TEST_F(DataCommands, PrefsShowRefusesARecordNestedTooDeepAndShowsTheRest) {
    struct Case {
        int depth;
        bool shown;
    };
    for (const Case c : {Case{64, true}, Case{65, false}, Case{100'000, false}}) {
        engine::PreferenceStore store(dataDir());
        store.SetString("PlayerData", std::string(static_cast<std::size_t>(c.depth), '[') +
                                          std::string(static_cast<std::size_t>(c.depth), ']'));
        store.SetInt("kPlayCount", 3);
        ASSERT_TRUE(store.Flush());
        const ToolRun run = RunWith({"prefs", "show", "--data-dir", dataDir()});
        const std::string file = (fs::path(dataDir()) / engine::PreferenceStore::kFileName).string();
        EXPECT_NE(run.out.find("kPlayCount (int): 3\n"), std::string::npos) << c.depth;
        if (c.shown) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_NE(run.out.find("PlayerData (string, JSON):\n["), std::string::npos) << c.depth;
        } else {
            EXPECT_EQ(run.status, 1) << c.depth;
            EXPECT_NE(run.out.find("PlayerData (string, " + std::to_string(2 * c.depth) +
                                   " bytes): not shown, its JSON is nested more than 64 levels deep"),
                      std::string::npos)
                << run.out.substr(0, 300);
            EXPECT_EQ(run.err, "rr-tool: " + file + ": PlayerData: its JSON is nested more than 64 levels deep (at byte 64)\n");
        }
    }
}

TEST_F(DataCommands, PrefsShowReportsAMissingOrUnreadableFileAndLeavesItAlone) {
    ToolRun run = RunWith({"prefs", "show", "--data-dir", dataDir()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no preference file here yet"), std::string::npos) << run.err;

    fs::create_directories(dataDir());
    const fs::path file = fs::path(dataDir()) / engine::PreferenceStore::kFileName;
    std::ofstream(file) << "{ not json";
    run = RunWith({"prefs", "show", "--data-dir", dataDir()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(file.string() + ": "), std::string::npos) << run.err;
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{ not json");
    EXPECT_EQ(std::distance(fs::directory_iterator(dataDir()), fs::directory_iterator()), 1);  // nothing moved aside
}

}  // namespace
}  // namespace rr::tool
