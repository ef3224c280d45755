// The program against the local back end, as a tester runs them side by side: the remote values
// reach the catalogue, the run's events reach the back end's table, and no key of the start-up
// settings, of the remote configuration or of the content files shows anywhere a run leaves text:
// its console output, its log, its event store and the back end's table.

#include "tests/app/InProcessGame.h"
#include "game/app/InitialSettingData.h"
#include "game/content/GlobalKey.h"
#include "game/services/analytics/EventTable.h"
#include "tests/support/TempFolder.h"
#include "tools/backend/BackendServer.h"
#include "tools/backend/EventTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using rr::test::ProgramRun;
using rr::test::RunProgram;
using ::testing::HasSubstr;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The song list as shipped, with one price changed.
nlohmann::json SongListWithPrice(int songID, int price) {
    nlohmann::json songs = nlohmann::json::parse(
        ReadAll(fs::path(RR_BUILT_ASSETS_DIR) / "AssetBundle/Android/jsonfiles/configs/SongListJson.json"));
    for (auto& song : songs)
        if (song["songID"] == songID) song["price"] = price;
    return songs;
}

TEST(BackendRunTest, RemoteValuesReachTheCatalogueEventsReachTheBackEndAndNoKeyShowsAnywhere) {
    rr::test::TempFolder folder("backend-run");
    const fs::path backendDir = folder.path() / "backend";
    const fs::path data = folder.path() / "data";
    fs::create_directories(backendDir);
    const std::string remoteAdKey = "feedface";
    const std::string remoteDevKey = "RemoteDevKeyNotForLogs";
    const nlohmann::json config = {
        {"vel_test_value", "served by the test"},
        {"song_list", SongListWithPrice(5, 4321)},
        {"ironsrc_android_key", remoteAdKey},
        {"appsflyer_dev_key", remoteDevKey},
    };
    std::ofstream(backendDir / "config.json") << config.dump();

    rr::backend::BackendOptions options;
    options.dir = backendDir;
    rr::backend::BackendServer server(options);
    server.Start();
    const ProgramRun run = RunProgram({"--headless", "--data-dir", data.string(), "--seed", "1", "--song", "1", "--backend",
                             server.url()});
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string log = ReadAll(data / "rhythm-runner.log");
    EXPECT_THAT(log, HasSubstr("Get Remote Config ==>served by the test,"));
    EXPECT_THAT(log, HasSubstr("Load Song List JSON from Firebase: "));
    EXPECT_THAT(log, HasSubstr("\"price\":4321"));

    // The run's start and its level reached the table, on the legs that were meant to get them.
    server.Stop();
    rr::backend::EventTable table(backendDir);
    std::set<std::string> arrived;
    for (const auto& stored : table.ListSince(0, 100000)) arrived.insert(stored.event.leg + " " + stored.event.name);
    for (const char* expected : {"engine song_start_1", "firebase song_start_1", "appsflyer af_open_session"})
        EXPECT_TRUE(arrived.count(expected)) << expected;
    // The level's result is logged a moment before the run quits: it has reached the back end, or
    // it waits on the device for the next run's upload; it is never lost.
    std::set<std::string> waiting;
    {
        rr::EventTable device(data / "analytics.sqlite");
        for (const auto& stored : device.Oldest(100000, std::size_t{1} << 30)) waiting.insert(stored.leg + " " + stored.name);
    }
    EXPECT_TRUE(arrived.count("engine song_result") || waiting.count("engine song_result"));

    // No key, wherever the run left text. The store and the table are searched as bytes: deleted
    // rows can linger in a database file.
    const rr::InitialSettingData settings = rr::InitialSettingData::Parse(
        ReadAll(fs::path(RR_BUILT_ASSETS_DIR) / "AssetBundle/Android/BuildGame/BuildSetting.json"));
    const std::vector<std::string> secrets = {settings.ironsrc_android_key, settings.ironsrc_ios_key,
                                              settings.appsflyer_dev_key, remoteAdKey, remoteDevKey,
                                              Veltrano::GlobalKey::GetMidiKey()};
    const std::vector<std::pair<std::string, std::string>> outputs = {
        {"standard output", run.out},
        {"standard error", run.err},
        {"the log", log},
        {"the event store", ReadAll(data / "analytics.sqlite") + ReadAll(data / "analytics.sqlite-wal")},
        {"the back end's table", ReadAll(backendDir / "events.sqlite") + ReadAll(backendDir / "events.sqlite-wal")},
    };
    for (const std::string& secret : secrets) {
        ASSERT_GE(secret.size(), 8u) << "a key this short could turn up by chance";
        for (const auto& [where, text] : outputs) EXPECT_EQ(text.find(secret), std::string::npos) << where;
    }
}

}  // namespace
