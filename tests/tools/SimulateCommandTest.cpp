// rr-tool simulate: a level played headless, told as JSON.

#include "tests/support/TempFolder.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace rr::tool {
namespace {

// Puts the caller's options after the fixed ones, so a run reads the built assets and reports as
// JSON. The program name is left out because RunWith adds it.
std::vector<std::string> Simulate(std::vector<std::string> more) {
    std::vector<std::string> args = {"simulate", "--assets-dir", RR_BUILT_ASSETS_DIR, "--json"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(SimulateCommand, TellsTheOutcomeScoreStatesAndAnalyticsOfARun) {
    const ToolRun run = RunWith(Simulate({"--song", "2", "--bot", "idle"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["song"]["title"], "Ode to Joy");
    EXPECT_EQ(doc["outcome"], "death");
    EXPECT_EQ(doc["death"]["type"], "InAir");
    EXPECT_GT(doc["death"]["noteIndex"].get<int>(), 0);
    EXPECT_GT(doc["score"].get<int>(), 0);
    EXPECT_GT(doc["frames"].get<int>(), 0);
    ASSERT_EQ(doc["transitions"].size(), 2u);
    EXPECT_EQ(doc["transitions"][0]["from"], "Ready");
    EXPECT_EQ(doc["transitions"][0]["to"], "Play");
    EXPECT_EQ(doc["transitions"][1]["to"], "Dead");
    std::vector<std::string> names;
    for (const auto& e : doc["analytics"]) names.push_back(e["name"]);
    // Opening the level, its first start, the interstitial the simulated network preloads a second
    // after start-up, the failure and the result screen after giving up.
    EXPECT_EQ(names, (std::vector<std::string>{"scene_gameplay", "song_start_1", "FullAds_Request_Success", "song_fail",
                                               "song_result"}));
    // Index 3 is song_fail in the list above. Its progress must be the note index given for the
    // death, so the two parts of the report agree.
    EXPECT_EQ(doc["analytics"][3]["parameters"]["progress"], doc["death"]["noteIndex"]);
    // This run leaves out --events, so the report must not hold the list at all, not even an empty
    // one.
    EXPECT_FALSE(doc.contains("events"));
}

TEST(SimulateCommand, EventsListEveryGameplayEventAndARecordingReplaysTheSameRun) {
    test::TempFolder folder("simulate");
    const std::string recording = (folder.path() / "run.input").string();
    const ToolRun first = RunWith(Simulate({"--song", "3", "--bot", "sloppy", "--seed", "5", "--events", "--record", recording}));
    ASSERT_EQ(first.status, 0) << first.err;
    // The recording takes the place of --bot. Song and seed stay as in the first run, so the input
    // is what gets compared.
    const ToolRun again = RunWith(Simulate({"--song", "3", "--seed", "5", "--events", "--replay", recording}));
    ASSERT_EQ(again.status, 0) << again.err;
    const auto a = nlohmann::json::parse(first.out);
    const auto b = nlohmann::json::parse(again.out);
    // Two empty lists would also compare equal, so the comparison below needs a first run that has
    // events.
    ASSERT_FALSE(a["events"].empty());
    EXPECT_EQ(a["events"], b["events"]);
    EXPECT_EQ(a["score"], b["score"]);
    EXPECT_EQ(a["outcome"], b["outcome"]);
}

TEST(SimulateCommand, BadArgumentsAreClearErrors) {
    test::TempFolder folder("simulate");
    const std::string broken = (folder.path() / "broken.input").string();
    // The temporary stream closes at the end of this statement, so the text is written before the
    // tool opens the file. The second line is the one rejected, hence the 2 in the expected
    // message.
    std::ofstream(broken) << "rr-input 1\n1 0 10 20\n";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    for (const Case& c : {Case{{"--song", "99"}, "no song with ID 99"},
                          Case{{"--song", "1", "--replay", broken}, "broken.input:2:"},
                          Case{{"--song", "1", "--replay", (folder.path() / "none").string()}, "no input recording"}}) {
        const ToolRun run = RunWith(Simulate(c.args));
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(SimulateCommand, AStartPastTheLastNoteIsAUsageError) {
    const ToolRun run = RunWith(Simulate({"--song", "1", "--from", "99999"}));
    // A value outside the song's range gives status 2, unlike the status 1 of the bad inputs
    // above.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("rr-tool: --from: must be a note index from 0 to "), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
}

}  // namespace
}  // namespace rr::tool
