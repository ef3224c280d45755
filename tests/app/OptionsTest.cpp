// The command line of rhythm-runner: the window's options, and the bad arguments it refuses.

#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    std::optional<int> exitCode;
    rr::app::Options options;
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "rhythm-runner");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Parsed parsed;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    parsed.exitCode = rr::app::ParseOptions(static_cast<int>(argv.size()), argv.data(), parsed.options);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(OptionsTest, TheWindowAndScreenshotOptionsAreRead) {
    const Parsed p = Parse({"--window-size", "720x1280", "--screenshot", "shot.png", "--at", "12.5",
                            "--exit-after-screenshot", "--no-vsync", "--song", "3"});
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

TEST(OptionsTest, BadWindowArgumentsAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {"--window-size", "540"},        {"--window-size", "540x"},      {"--window-size", "10x10"},
        {"--window-size", "540x960x2"},  {"--window-size", "99999x960"}, {"--exit-after-screenshot"},
        {"--at", "-1", "--screenshot", "a.png"}, {"--at", "soon"},
    };
    for (const auto& args : bad) {
        const Parsed p = Parse(args);
        ASSERT_TRUE(p.exitCode) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_NE(*p.exitCode, 0) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}

}  // namespace
