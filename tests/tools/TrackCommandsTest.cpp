// rr-tool track: the track of a small song built headless with the shipped templates, and the
// errors for what the command cannot build.

#include "engine/core/Log.h"
#include "tests/support/SongText.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/ToolRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Each test starts with a setting and a four-note song in its own temporary folder. Track runs the
// command on that pair, while the error cases build their own argument lists to swap one input for
// a bad one.
class TrackCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // With a length factor of 10, a note's place on the track is its time times 10: 2, 4, 4.5
        // and 6 s become 20, 40, 45 and 60. The positions expected in the tests follow from this.
        Write("setting.json", R"({"kLengthFactor": 10, "kMaxEndTimePadding": 1})");
        // Notes at 2, 4 and 4.5 (linked) and 6 s.
        Write("song.txt", test::SongText({test::NoteLine(0, 2.0f, {{10, "FlatPlatform"}, {13, "MusicNote"}}),
                                          test::NoteLine(1, 4.0f, {{10, "RoundedPlatform"}, {11, "1"}, {13, "MusicNote"}}),
                                          test::NoteLine(2, 4.5f, {{10, "RoundedPlatform"}, {13, "MusicNoteWithWall"}}),
                                          test::NoteLine(3, 6.0f, {{10, "TwistedPlatform"}, {12, "0.05"}, {13, "MusicNote"}})}));
    }

    // The stream is a temporary that closes at the end of its statement, so the text is written
    // before the path is handed back.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return (dir_ / name).string();
    }
    // Options in more come last, after the song, setting and assets. Without them the command
    // prints its text form.
    ToolRun Track(std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"track", (dir_ / "song.txt").string(), "--setting", (dir_ / "setting.json").string(),
                                          "--assets-dir", RR_BUILT_ASSETS_DIR};
        args.insert(args.end(), more.begin(), more.end());
        return RunWith(args);
    }

    // Must stay above dir_, which is initialised from it: members are initialised in the order
    // they are declared.
    test::TempFolder folder_{"tool-track"};
    const fs::path dir_ = folder_.path();
    engine::LogCapture quiet_;
};

TEST_F(TrackCommands, PrintsEveryPlatformWithItsZonesNotesAndTheTriggers) {
    const ToolRun run = Track({"--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    EXPECT_EQ(doc["noteCount"], 4);
    // One past the last index: the notes span only 4 s, from 2 to 6, so none is left to build.
    EXPECT_EQ(doc["nextNote"], 4) << "all within 7 s of the first note";
    const auto& platforms = doc["platforms"];
    // Four notes make three platforms, because note 1 is linked to note 2 and they share one.
    ASSERT_EQ(platforms.size(), 3u);
    EXPECT_EQ(platforms[0]["name"], "[0 - 0] | FlatPlatform");
    EXPECT_DOUBLE_EQ(platforms[0]["begin"].get<double>(), -12.0);
    EXPECT_DOUBLE_EQ(platforms[0]["length"].get<double>(), 34.0);
    EXPECT_EQ(platforms[0]["first"], true);
    EXPECT_EQ(platforms[1]["name"], "[1 - 2] | RoundedPlatform");
    EXPECT_DOUBLE_EQ(platforms[1]["begin"].get<double>(), 39.9);
    EXPECT_EQ(platforms[1]["notes"].size(), 2u);
    EXPECT_EQ(platforms[1]["notes"][1]["template"], "MusicNoteWithWall");
    EXPECT_EQ(platforms[1]["notes"][1]["zones"].size(), 3u) << "note, before-note and before-wall zones";
    const auto& zones = platforms[1]["zones"];
    EXPECT_EQ(zones[0]["layer"], "BeforeEnterPlatformTrigger");
    // The zone before the platform ends where note 1 lies, 4 s * 10 = 40, and the zone after it
    // starts at note 2, 4.5 s * 10 = 45.
    EXPECT_DOUBLE_EQ(zones[0]["to"].get<double>(), 40.0);
    EXPECT_EQ(zones[1]["layer"], "AfterLeavePlatformTrigger");
    EXPECT_DOUBLE_EQ(zones[1]["from"].get<double>(), 45.0);
    EXPECT_EQ(platforms[2]["template"], "TwistedPlatform");
    EXPECT_EQ(platforms[2]["last"], true);
    // Index 1 is the zone after leaving, as on the platform before. The last platform has it
    // switched off.
    EXPECT_EQ(platforms[2]["zones"][1]["enabled"], false);
    EXPECT_DOUBLE_EQ(doc["triggers"]["begin"].get<double>(), 20.0);
    EXPECT_DOUBLE_EQ(doc["triggers"]["win"].get<double>(), 60.0);
    // The win trigger lies at the last note, 6 s * 10 = 60. Stop comes one second of padding
    // later, 60 + 1 * 10 = 70.
    EXPECT_DOUBLE_EQ(doc["triggers"]["stop"].get<double>(), 70.0);
    EXPECT_EQ(doc["decorations"].size(), 4u);

    const ToolRun text = Track();
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("[1 - 2] | RoundedPlatform"));
    EXPECT_THAT(text.out, HasSubstr("triggers: begin 20.00  win 60.00  stop 70.00"));
}

TEST_F(TrackCommands, FromALaterNoteBuildsOnlyWhatIsDueThere) {
    const ToolRun run = Track({"--from", "1", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json doc = nlohmann::json::parse(run.out);
    // The platform of note 0 is left out, so the linked pair now counts as the first and the begin
    // trigger moves to note 1, at 4 s * 10 = 40.
    ASSERT_EQ(doc["platforms"].size(), 2u);
    EXPECT_EQ(doc["platforms"][0]["first"], true);
    EXPECT_DOUBLE_EQ(doc["triggers"]["begin"].get<double>(), 40.0);
}

TEST_F(TrackCommands, WhatCannotBeBuiltIsAClearError) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* error;
        // Rows that give no status expect 1. Only the note index out of range sets 2, as a usage
        // error.
        int status = 1;
    };
    const std::string song = (dir_ / "song.txt").string();
    const std::string setting = (dir_ / "setting.json").string();
    const std::string lava = Write("lava.txt", test::SongText({test::NoteLine(0, 1.0f, {{10, "LavaPlatform"}})}));
    const std::string bad = Write("bad.json", R"({"kLengthFactor": "fast"})");
    const Case cases[] = {
        {"note out of range", {"track", song, "--setting", setting, "--from", "4"},
         "rr-tool: --from: must be a note index from 0 to 3 (the song has 4 notes)", 2},
        {"unknown template", {"track", lava, "--setting", setting}, "no platform template is named \"LavaPlatform\""},
        {"missing setting", {"track", song, "--setting", (dir_ / "none.json").string()}, "no map setting there"},
        {"bad setting", {"track", song, "--setting", bad}, "kLengthFactor"},
        {"unknown theme", {"track", song, "--setting", setting, "--theme", "Lava"}, "no theme there"},
    };
    // Taken by value, since the assets option is appended to the arguments and the table itself is
    // const.
    for (Case c : cases) {
        c.args.push_back("--assets-dir");
        c.args.push_back(RR_BUILT_ASSETS_DIR);
        const ToolRun run = RunWith(c.args);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_THAT(run.err, HasSubstr(c.error)) << c.name;
    }
}

}  // namespace
}  // namespace rr::tool
