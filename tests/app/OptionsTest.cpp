// The command line of rhythm-runner: the window's options, and the bad arguments it refuses as
// usage errors (exit status 2) with a message naming the option.

#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What one parse left behind. exitCode stays empty when the game should go on, and holds a status
// when it should stop: 0 after --help, kUsageError after a bad argument. err is the captured
// standard error.
struct Parsed {
    std::optional<int> exitCode;
    rr::app::Options options;
    std::string err;
};

Parsed Parse(std::vector<std::string> args) {
    // The parser expects argv as main gets it, so the program name takes slot 0; Parse({}) still
    // passes one argument.
    args.insert(args.begin(), "rhythm-runner");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not grow or change from here until
    // ParseOptions has returned.
    for (std::string& a : args) argv.push_back(a.data());
    Parsed parsed;
    // GoogleTest allows one capture per stream at a time, so both captures have to be ended below
    // before Parse can run again.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    parsed.exitCode = rr::app::ParseOptions(static_cast<int>(argv.size()), argv.data(), parsed.options);
    // The text is dropped, but the call is needed to end the capture.
    testing::internal::GetCapturedStdout();
    parsed.err = testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(OptionsTest, TheWindowAndScreenshotOptionsAreRead) {
    const Parsed p = Parse({"--window-size", "720x1280", "--screenshot", "shot.png", "--at", "12.5",
                            "--exit-after-screenshot", "--no-vsync", "--song", "3"});
    // This asks whether a status is present, not whether it is zero: a status of 0 would fail here
    // too.
    ASSERT_FALSE(p.exitCode);
    EXPECT_EQ(p.options.windowWidth, 720);
    EXPECT_EQ(p.options.windowHeight, 1280);
    EXPECT_EQ(p.options.screenshot, "shot.png");
    EXPECT_DOUBLE_EQ(p.options.screenshotAt, 12.5);
    EXPECT_TRUE(p.options.exitAfterScreenshot);
    EXPECT_FALSE(p.options.vsync);
    EXPECT_EQ(p.options.song, 3);

    const Parsed defaults = Parse({});
    ASSERT_FALSE(defaults.exitCode);
    EXPECT_EQ(defaults.options.windowWidth, 540);
    EXPECT_EQ(defaults.options.windowHeight, 960);
    EXPECT_TRUE(defaults.options.screenshot.empty());
    EXPECT_TRUE(defaults.options.vsync);
}

TEST(OptionsTest, BadArgumentsAreUsageErrorsNamingTheOption) {
    // Each row is one command line. Its first element must be the option that the message has to
    // name, because the loop searches the error text for args[0]. Some rows lie just past a limit:
    // 4294967296 is 2^32, one more than an unsigned 32-bit seed holds, and 3600.5 is above the
    // 3600 accepted in the next test.
    const std::vector<std::vector<std::string>> bad = {
        {"--window-size", "540"},        {"--window-size", "540x"},      {"--window-size", "10x10"},
        {"--window-size", "540x960x2"},  {"--window-size", "99999x960"}, {"--window-size", "0x0"},
        {"--window-size", "99999x99999"}, {"--window-size", "99999999999x960"}, {"--window-size", "+540x960"},
        {"--exit-after-screenshot"},     {"--screenshot", ""},          {"--screenshot", "a.png", "--headless"},
        {"--at", "-1", "--screenshot", "a.png"}, {"--at", "-1"}, {"--at", "soon"}, {"--at", "nan"}, {"--at", "inf"},
        {"--at", "3600.5"},              {"--at", ""},                   {"--at", "5s"},
        {"--seed", "abc"},               {"--seed", "-1"},               {"--seed", "4294967296"},
        {"--seed", "1.5"},               {"--seed", "0x10"},             {"--seed", ""},
        {"--song", "two"},               {"--song", "1.0"},              {"--song", "99999999999"},
        {"--data-dir", ""},              {"--record", ""},               {"--assets-dir", ""},
        {"--autopilot", "clever"},       {"--scene", "Home"},            {"--no-such-option"},
        {"--backend", ""},               {"--backend", "127.0.0.1:8750"}, {"--backend", "ftp://127.0.0.1"},
        {"--backend", "http://127.0.0.1:8750/config?x=1"},
    };
    for (const auto& args : bad) {
        const Parsed p = Parse(args);
        // A row such as {"--no-such-option"} has no second element, so the size is checked before
        // args[1] is read.
        const std::string shown = args[0] + " \"" + (args.size() > 1 ? args[1] : "") + "\"";
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(p.exitCode) << shown;
        EXPECT_EQ(*p.exitCode, rr::app::kUsageError) << shown;
        EXPECT_NE(p.err.find(args[0]), std::string::npos) << shown << ": " << p.err;
    }
}

TEST(OptionsTest, TheEdgesOfTheRangesAreAccepted) {
    // 4294967295 is 2^32 - 1, the largest 32-bit seed. The capital X shows that either case
    // separates width and height.
    const Parsed p = Parse({"--seed", "4294967295", "--at", "3600", "--screenshot", "a.png", "--window-size", "64X8192"});
    ASSERT_FALSE(p.exitCode) << p.err;
    EXPECT_EQ(p.options.seed, 4294967295u);
    EXPECT_DOUBLE_EQ(p.options.screenshotAt, 3600.0);
    EXPECT_EQ(p.options.windowWidth, 64);
    EXPECT_EQ(p.options.windowHeight, 8192);
    // Song IDs are the catalogue's to judge (the game says which it has).
    EXPECT_EQ(Parse({"--song", "0"}).options.song, 0);
    // An empty optional does not equal 0, so this also proves that --help stops the program.
    EXPECT_EQ(Parse({"--help"}).exitCode, 0);
    EXPECT_EQ(Parse({"--backend", "http://127.0.0.1:8750"}).options.backendUrl, "http://127.0.0.1:8750");
    EXPECT_FALSE(Parse({}).options.backendUrl);
}

}  // namespace
