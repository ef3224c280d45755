/*
 * Runs the level commands through RunWith and looks at their exit status, output and files. The
 * generate command turns a chart in JSON into a song text and prints a summary; the check command
 * reads a song text and prints a report. Both print JSON on standard output and leave complaints
 * to standard error. Each test works in a temporary folder of its own, which the fixture makes and
 * removes.
 */
#include "game/song/TextSongDataReader.h"
#include "tests/tools/ToolRun.h"
#include "tests/tools/level/LevelCharts.h"
#include "tools/level/ContentNotesJson.h"
#include "tools/level/LevelCheck.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace rr::tool {
namespace {

class LevelCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests of this fixture do not share
        // files even when they run at the same time.
        dir_ = std::filesystem::temp_directory_path() /
               ("rr-level-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // Runs after a failed ASSERT as well, so a test that stops early leaves no folder behind.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Returns the full path, so a call can stand directly in an argument list. The temporary
    // stream has closed by then, and the command finds the whole text.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The seed is fixed, so each call writes the same 120 notes on lanes 0 to 4. The name must be
    // one that ParseDifficulty knows, because its result is used without a check.
    std::string ChartFile(const std::string& difficulty = "Normal") const {
        level::ContentChart chart;
        chart.difficulty = *Veltrano::Data::ParseDifficulty(difficulty);
        chart.notes = level::test::RandomChart(3, 120, 4);
        return Write("chart.json", level::ContentNotesToJson(chart).dump());
    }

    std::filesystem::path dir_;
};

TEST_F(LevelCommands, GenerateWritesALevelThatCheckPasses) {
    const std::string chart = ChartFile();
    const std::string song = Path("song.txt");
    const ToolRun run = RunWith({"level", "generate", "--notes-json", chart, "--out", song, "--seed", "9"});
    // The summary is parsed next, so a failed run stops the test here and shows its error text.
    ASSERT_EQ(run.status, 0) << run.err;
    const auto summary = nlohmann::json::parse(run.out);
    EXPECT_EQ(summary["out"], song);
    EXPECT_EQ(summary["difficulty"], "Normal");
    EXPECT_EQ(summary["seed"], 9);
    // Reads the file with the game's own reader, so the counts in the summary and the report are
    // held against what the game would load.
    const NoteList notes = TextSongDataReader().Read(Read(song));
    EXPECT_EQ(summary["stats"]["notes"], notes.size());
    EXPECT_EQ(summary["stats"]["platformKinds"].size(), 6u);
    // The song is first written under a temporary name beside it and then renamed; after a success
    // no such file may remain.
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();

    const ToolRun check = RunWith({"level", "check", song});
    EXPECT_EQ(check.status, 0) << check.err;
    const auto report = nlohmann::json::parse(check.out);
    EXPECT_EQ(report["file"], song);
    EXPECT_EQ(report["ok"], true);
    EXPECT_EQ(report["noteCount"], notes.size());
    EXPECT_TRUE(report["breaks"].empty());

    // The same seed writes the same level again; the seed defaults to 0.
    const std::string first = Read(song);
    // Writes over the same file, which is why its first contents had to be read before this run.
    ASSERT_EQ(RunWith({"level", "generate", "--notes-json", chart, "--out", song, "--seed", "9"}).status, 0);
    EXPECT_EQ(Read(song), first);
    ASSERT_EQ(RunWith({"level", "generate", "--notes-json", chart, "--out", song}).status, 0);
    EXPECT_EQ(nlohmann::json::parse(RunWith({"level", "check", song}).out)["ok"], true);
}

TEST_F(LevelCommands, CheckListsTheBrokenLimitsAndFails) {
    // Two notes 0.2 s apart on platforms of their own, the second one far off the track.
    const std::string song = Write("bad.txt", "header\n"
        "0\t\t1\t0\t0\t0\t0\t0\t0\tB\tFlatPlatform\t0\t0\tMusicNote\t0.1\t0\t0.1\t1\tLanding\t1\tRunStart\t1\tRunLoop\t1\tRunEnd\t1\tJumpOff\t1\tAirBegin\t1\tAirLoop\t1\tDie\n"
        "1\t\t1.2\t5\t0\t5\t5\t0\t0\tB\tFlatPlatform\t0\t0\tMusicNote\t0.1\t0\t0.1\t1\tLanding\t1\tRunStart\t1\tRunLoop\t1\tRunEnd\t1\tJumpOff\t1\tAirBegin\t1\tAirLoop\t1\tDie");
    const ToolRun run = RunWith({"level", "check", song});
    // A broken level gives status 1, yet the full report is still printed and can be parsed.
    EXPECT_EQ(run.status, 1);
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["ok"], false);
    std::vector<std::string> rules;
    for (const auto& b : report["breaks"]) {
        EXPECT_EQ(b["note"], 1);
        rules.push_back(b["rule"]);
    }
    // The list must match exactly: steer is not reported as well, although 5 units in 0.2 s are
    // far out of reach.
    EXPECT_EQ(rules, (std::vector<std::string>{"track-bounds", "jump-too-short"}));
    EXPECT_EQ(run.err, "rr-tool: " + song + ": 2 broken level limits (listed above)\n");
}

TEST_F(LevelCommands, BadInputFailsWithStatusOneAndLosesNothing) {
    const std::string chart = ChartFile();
    // Most generate cases aim at this file, so a run that emptied it before failing would be
    // caught at the end.
    const std::string song = Write("song.txt", "kept");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Building this list also writes the bad input files, before the first command runs. In a
    // folder that does not exist, making the temporary file already fails; when the output is
    // itself a folder, the temporary file is made and the rename fails.
    const std::vector<Case> cases = {
        {{"level", "generate", "--notes-json", Path("missing.json"), "--out", song}, "missing.json: cannot open the file"},
        {{"level", "generate", "--notes-json", Write("bad.json", "{\"difficulty\":"), "--out", song},
         "bad.json: not valid JSON"},
        {{"level", "generate", "--notes-json", Write("nonote.json", R"({"difficulty":"Easy","notes":[{}]})"), "--out", song},
         "nonote.json: notes[0]: missing member \"timeAppear\""},
        {{"level", "generate", "--notes-json", Write("empty.json", R"({"difficulty":"Easy","notes":[]})"), "--out", song},
         "empty.json: the chart has no notes"},
        {{"level", "generate", "--notes-json", chart, "--out", Path("no/such/dir/song.txt")},
         "cannot create " + Path("no/such/dir/song.txt") + ".tmp-"},
        {{"level", "generate", "--notes-json", chart, "--out", dir_.string()}, "cannot rename " + dir_.string() + ".tmp-"},
        {{"level", "check", Path("missing.txt")}, "missing.txt: cannot open the file"},
        {{"level", "check", Write("short.txt", "header\n0\t1")}, "short.txt: Line has 2 columns, 33 needed"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunWith(c.args);
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_EQ(Read(song), "kept");
    // The folder given as an output must have survived the failed rename.
    EXPECT_TRUE(std::filesystem::is_directory(dir_));

    // These are mistakes in the command line itself, so any status but 0 will do. The first list
    // spells out its type, from which the loop gets the type of the others.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"level", "generate", "--out", song}, {"level", "generate", "--notes-json", chart},
          {"level", "generate", "--notes-json", chart, "--out", song, "--seed", "x"}, {"level", "check"}, {"level"}}) {
        EXPECT_NE(RunWith(args).status, 0) << args.back();
    }
    EXPECT_EQ(Read(song), "kept");
}

// Asking for help counts as success, and the text goes to standard output rather than standard
// error.
TEST_F(LevelCommands, EveryLevelCommandHasHelp) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"level", "--help"},
                                                 {"level", "generate", "--help"}, {"level", "check", "--help"}}) {
        const ToolRun run = RunWith(args);
        EXPECT_EQ(run.status, 0) << args[1];
        EXPECT_NE(run.out.find("Usage"), std::string::npos) << run.out;
    }
}

}  // namespace
}  // namespace rr::tool
