// A window that cannot get OpenGL says why and leaves SDL as it found it, so the game can go on
// headless. SDL's dummy video driver has no OpenGL at all, which stands in for a machine without it.

#include "engine/window/SdlWindow.h"
#include "tests/support/ScopedEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

namespace {

using rr::test::ScopedEnv;

engine::SdlWindowSettings Hidden() {
    engine::SdlWindowSettings settings;
    settings.hidden = true;
    return settings;
}

TEST(SdlWindow, WithoutOpenGLOpenFailsWithTheReason) {
    const ScopedEnv dummy("SDL_VIDEODRIVER", "dummy");
    for (int attempt = 0; attempt < 2; ++attempt) {  // twice: the first failure left nothing behind
        std::string error;
        EXPECT_EQ(engine::SdlWindow::Open(Hidden(), error), nullptr);
        EXPECT_THAT(error, ::testing::HasSubstr("no OpenGL 3.3 core context"));
        EXPECT_THAT(error, ::testing::HasSubstr("4 samples"));  // what was tried, multisampled first
        EXPECT_THAT(error, ::testing::HasSubstr("0 samples"));
    }
}

// Where no display is named, SDL would fall back to its offscreen driver (which even has OpenGL):
// that is no window a player sees, so the game must hear that there is none and go headless.
TEST(SdlWindow, NoDisplayIsNoWindowEvenWhereSdlCouldDrawOffscreen) {
    const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    const ScopedEnv x11("DISPLAY", nullptr);
    const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    std::string error;
    const auto window = engine::SdlWindow::Open(Hidden(), error);
    if (window) {  // a machine with a console display SDL can draw on (kmsdrm)
        EXPECT_THAT(window->glDescription(), ::testing::Not(::testing::HasSubstr("offscreen")));
        return;
    }
    EXPECT_THAT(error, ::testing::StartsWith("no display: "));
}

}  // namespace
