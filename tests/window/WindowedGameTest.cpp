// The game in a real window (under Xvfb in ./test): the autopilot plays the first seconds of a level,
// the frame at a song time is saved as a PNG, and the picture shows a level: the window's size, far
// from one flat colour, and the track in the lower middle of the screen, where the runner lands.

#include "app/Options.h"
#include "app/WindowedGame.h"
#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Every colour a platform template's meshes are drawn in.
std::vector<glm::vec3> PlatformColours() {
    std::vector<glm::vec3> colours;
    const std::filesystem::path folder =
        std::filesystem::path(RR_SOURCE_ASSETS_DIR) / "AssetBundle" / "Android" / "prefabs" / "mapelements" / "platform";
    std::vector<const nlohmann::json*> stack;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json tree = nlohmann::json::parse(in);
        stack.push_back(&tree);
        while (!stack.empty()) {
            const nlohmann::json& node = *stack.back();
            stack.pop_back();
            for (const auto& component : node.value("components", nlohmann::json::array()))
                if (component.value("type", "") == "MeshRenderer" && component.contains("color")) {
                    const auto& c = component["color"];
                    colours.emplace_back(c[0].get<float>(), c[1].get<float>(), c[2].get<float>());
                }
            if (node.contains("children"))
                for (const auto& child : node["children"]) stack.push_back(&child);
        }
    }
    return colours;
}

// Colour without its brightness: light and shade change how bright a platform looks, far less its hue.
glm::vec3 Chroma(glm::vec3 c) {
    const float sum = c.x + c.y + c.z;
    return sum > 0.0f ? c / sum : glm::vec3(1.0f / 3.0f);
}

struct Picture {
    engine::FramePixels pixels;
    glm::vec3 At(int x, int y) const {  // y from the top
        const std::size_t i = (static_cast<std::size_t>(y) * pixels.width + x) * 4;
        return glm::vec3(pixels.rgba[i], pixels.rgba[i + 1], pixels.rgba[i + 2]) / 255.0f;
    }
};

TEST(WindowedGameTest, TheAutopilotPlaysInAWindowAndTheScreenshotShowsTheTrack) {
    if (!rr::app::DisplayAvailable()) GTEST_SKIP() << "no display: the window tests need X (./test runs them under xvfb-run)";
    engine::Log::SetConsoleEnabled(false);
    rr::test::TempFolder folder("window-game");
    rr::app::Options options;
    options.dataDir = folder.path() / "data";
    std::filesystem::create_directories(options.dataDir);
    options.assetsDir = RR_BUILT_ASSETS_DIR;
    options.song = 2;  // Ode to Joy
    options.autopilot = "perfect";
    options.screenshot = folder.path() / "frame.png";
    options.screenshotAt = 4.0;
    options.exitAfterScreenshot = true;
    options.vsync = false;

    std::string whyNot;
    const std::optional<int> exitCode = rr::app::RunWindowedGame(options, 1, whyNot);
    if (!exitCode) GTEST_SKIP() << "no window could be opened: " << whyNot;
    ASSERT_EQ(*exitCode, 0);

    Picture picture;
    ASSERT_EQ(engine::ReadPng(options.screenshot, picture.pixels), "");
    ASSERT_EQ(picture.pixels.width, 540);
    ASSERT_EQ(picture.pixels.height, 960);

    // Far from uniform: a drawn level has many colours.
    std::set<std::uint32_t> distinct;
    for (std::size_t i = 0; i + 3 < picture.pixels.rgba.size(); i += 4 * 7)
        distinct.insert(picture.pixels.rgba[i] << 16 | picture.pixels.rgba[i + 1] << 8 | picture.pixels.rgba[i + 2]);
    EXPECT_GT(distinct.size(), 200u);

    // The lower middle shows a platform: a good share of its pixels have a platform's hue.
    const std::vector<glm::vec3> platforms = PlatformColours();
    ASSERT_FALSE(platforms.empty());
    int looked = 0, platformLike = 0;
    for (int y = picture.pixels.height * 55 / 100; y < picture.pixels.height * 80 / 100; y += 3)
        for (int x = picture.pixels.width * 35 / 100; x < picture.pixels.width * 65 / 100; x += 3) {
            ++looked;
            const glm::vec3 seen = Chroma(picture.At(x, y));
            for (const glm::vec3& colour : platforms)
                if (glm::length(seen - Chroma(colour)) < 0.05f) {
                    ++platformLike;
                    break;
                }
        }
    EXPECT_GT(platformLike, looked / 20) << platformLike << " of " << looked << " pixels look like a platform";
}

}  // namespace
