// rr-tool console: the commands run headless over the started game, their answers and the log
// lines that follow, a script, and the failure status for a command line that fails.

#include "engine/render/QualitySettings.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace rr::tool {
namespace {

// Runs the console command with its commands given as arguments or in a script file, then checks
// the exit status, the echoed commands with their answers, and the error text. The fixture holds
// the script's path and undoes what a run leaves behind.
class ConsoleCommandTest : public ::testing::Test {
protected:
    // The quality level sits in a shared current() object, so a level set by one test would
    // otherwise carry over to the next. Removing a script that was never written does no harm.
    ~ConsoleCommandTest() override {
        engine::QualitySettings::current().SetQualityLevel(engine::QualitySettings::kDefaultLevel);
        std::filesystem::remove(script_);
    }
    std::filesystem::path script_ = std::filesystem::temp_directory_path() / "rr-console-test-script.txt";
};

TEST_F(ConsoleCommandTest, ARewardedVideoIsWatchedAndTheLogSaysSo) {
    const ToolRun run = RunWith({"console", "--assets-dir", RR_BUILT_ASSETS_DIR, "--seconds", "40", "adsreward"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("> adsreward\nCall Open Ads reward\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  log: GMTool: on watched ad reward\n"), std::string::npos) << run.out;
}

TEST_F(ConsoleCommandTest, AScriptRunsEveryLineAndAFailingLineFailsTheRun) {
    // The comment and the blank line are not counted and the indent is dropped, which leaves three
    // commands, hence "1 of 3" below.
    std::ofstream(script_) << "# quality first\nQuality 0\n\n  CheckQuality\nTeleport\n";
    const ToolRun run = RunWith({"console", "--assets-dir", RR_BUILT_ASSETS_DIR, "--seconds", "0", "--script", script_.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("> Quality 0\nQuality now set to: Low (0)\n> CheckQuality\nLow (0)\n> Teleport\nUnknown command"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("1 of 3 command lines failed"), std::string::npos) << run.err;
}

TEST_F(ConsoleCommandTest, NoCommandIsAUsageError) {
    const ToolRun run = RunWith({"console", "--assets-dir", RR_BUILT_ASSETS_DIR});
    // Status 2 marks a wrong call; a command that fails gives 1.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("give a command"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace rr::tool
