// The numeric options of every rr-tool subcommand: NaN, infinities, text and values out of range
// are usage errors (status 2) that name the option, before any command runs; so are names that are
// not one of an option's choices.

#include "tests/tools/ToolRun.h"
#include "tools/OptionChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr::tool {
namespace {

TEST(OptionChecks, BadValuesInEveryCommandAreUsageErrorsNamingTheOption) {
    // An existing file where a command wants one, so that only the number is wrong.
    const std::string file = std::string(RR_BUILT_ASSETS_DIR) + "/README.md";
    const std::vector<std::string> track = {"track", file, "--setting", file};
    const std::vector<std::string> simulate = {"simulate", "--song", "1"};
    const std::vector<std::string> generate = {"level", "generate", "--notes-json", file, "--out", "x.txt"};
    const std::vector<std::string> play = {"audio", "play", file};
    const std::vector<std::string> render = {"audio", "render", file, "out.ogg"};
    struct Case {
        std::vector<std::string> command;
        std::string option;
        std::string value;
        std::string message;
    };
    const std::string seconds = "must be a finite number of seconds, 0 or more";
    const std::string index = "must be a whole number from 0 to 2147483647";
    const std::string seed32 = "must be a whole number from 0 to 4294967295";
    const Case cases[] = {
        {track, "--time", "nan", seconds},
        {track, "--time", "-5", seconds},
        {track, "--time", "inf", seconds},
        {track, "--time", "1e999", seconds},
        {track, "--time", "soon", seconds},
        {track, "--time", "1e39", seconds},  // beyond float: it would read as infinity
        {track, "--from", "-1", index},
        {track, "--from", "1.5", index},
        {track, "--from", "99999999999", index},
        {track, "--end-padding", "1e9", "must be a finite number of seconds, from 0 to 3600"},
        {track, "--seed", "-1", seed32},
        {track, "--seed", "4294967296", seed32},
        {simulate, "--from", "-1", index},
        {simulate, "--from", "nan", index},
        {simulate, "--revive-on-death", "-2", index},
        {simulate, "--seed", "0x10", seed32},
        {simulate, "--sideways-error", "nan", "must be a finite number of world units, from 0 to 100"},
        {simulate, "--sideways-error", "-0.1", "must be a finite number of world units, from 0 to 100"},
        {simulate, "--reaction-delay", "nan", "must be a finite number of seconds, from 0 to 600"},
        {simulate, "--reaction-delay", "-inf", "must be a finite number of seconds, from 0 to 600"},
        {{"simulate"}, "--song", "first", index},
        {generate, "--seed", "-3", "must be a whole number, 0 or more"},
        {play, "--volume", "nan", "must be a finite number from 0 to 1"},
        {play, "--volume", "1.5", "must be a finite number from 0 to 1"},
        {play, "--seconds", "inf", seconds},
        {play, "--from", "-1", seconds},
        {play, "--from", "1e39", seconds},
        {render, "--sample-rate", "100", "must be a whole number of samples a second, from 8000 to 96000"},
        {render, "--quality", "nan", "must be a finite number from -0.1 to 1"},
        {simulate, "--bot", "clever", "clever not in {perfect,idle,sloppy,keyboard}"},
        {generate, "--difficulty", "Bogus", "Bogus not in {SuperEasy,Easy,Normal,Advanced,SuperHard}"},
        {{"content", "notes", file}, "--difficulty", "hard", "hard not in {SuperEasy,Easy,Normal,Advanced,SuperHard}"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.command;
        args.push_back(c.option);
        args.push_back(c.value);
        const ToolRun run = RunWith(args);
        const std::string what = args.front() + " " + c.option + " " + c.value;
        EXPECT_EQ(run.status, 2) << what;
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "rr-tool: " + c.option + ": " + c.message) << what;
        EXPECT_TRUE(run.out.empty()) << what;
    }
}

TEST(OptionChecks, AcceptEveryWayOfWritingANumberInRange) {
    struct Case {
        CLI::Validator check;
        std::vector<std::string> good;
        std::vector<std::string> bad;
    };
    const Case cases[] = {
        {FiniteNumber(0.0, 1.0), {"0", "0.5", "1", "+1", "1e-3", ".25"}, {"", " 0.5", "0.5 ", "1.0000001", "NaN", "0,5"}},
        {FiniteNumber(-0.1, 1.0), {"-0.1", "-0.05", "0"}, {"-0.11", "--1"}},
        {WholeNumber(0, 10), {"0", "7", "+7", "10"}, {"11", "-1", "7.0", "1e1", "+-1", "-"}},
    };
    for (const Case& c : cases) {
        for (std::string text : c.good) EXPECT_EQ(c.check(text), "") << text;
        for (std::string text : c.bad) EXPECT_NE(c.check(text), "") << text;
    }
}

}  // namespace
}  // namespace rr::tool
