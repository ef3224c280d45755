#pragma once
// One window and OpenGL backend shared by a test suite (opening a context per test is slow), and
// what the tests draw with: a camera pass like the engine camera's, and pixels read back.
// When no window opens (no display, no OpenGL 3.3), every test skips with the reason.

#include "engine/core/Log.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/window/SdlWindow.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace rr::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

/// The colour as 8-bit channels, as the frame stores it.
inline Rgb ToRgb(const glm::vec4& c) {
    const auto channel = [](float v) { return static_cast<int>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {channel(c.x), channel(c.y), channel(c.z)};
}

/// Channel by channel within `tolerance` of 255.
inline ::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance = 3) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

/// A fixed-size window of its own with an OpenGL backend, for a test that runs a whole scene in it;
/// `backend` is null (and `error` says why) when no window or no OpenGL 3.3 is to be had.
struct OwnWindow {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::GlBackend> backend;
    std::string error;
};

/// The window size a picture-keeping test opens: RR_WINDOW_SIZE ("1080x2400"), else 540 x 960.
inline glm::ivec2 WindowSizeFromEnvironment() {
    int w = 540, h = 960;
    if (const char* size = std::getenv("RR_WINDOW_SIZE")) std::sscanf(size, "%dx%d", &w, &h);
    return {w, h};
}

inline OwnWindow OpenOwnWindow(glm::ivec2 size) {
    engine::SdlWindowSettings settings;
    settings.size = size;
    settings.resizable = false;
    settings.vsync = false;
    OwnWindow made;
    made.window = engine::SdlWindow::Open(settings, made.error);
    if (!made.window) {
        made.error = "no window: " + made.error;
        return made;
    }
    made.backend = engine::GlBackend::Create(*made.window, made.error);
    if (!made.backend) made.error = "no OpenGL: " + made.error;
    return made;
}

class GlTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    static void SetUpTestSuite() {
        engine::SdlWindowSettings settings;
        settings.size = {kWidth, kHeight};
        settings.resizable = false;
        settings.vsync = false;
        window_ = engine::SdlWindow::Open(settings, error_);
        if (!window_) return;
        backend_ = engine::GlBackend::Create(*window_, error_);
        if (!backend_) window_.reset();
    }
    static void TearDownTestSuite() {
        backend_.reset();
        window_.reset();
    }
    void SetUp() override {
        if (!backend_) GTEST_SKIP() << "no window: " << error_;
    }
    // The backend logs a GL error of a frame (in debug builds): none may happen.
    void TearDown() override { EXPECT_EQ(glErrors_.count("GL error"), 0); }

    /// A camera at `position` looking along `rotation`'s +z, as the engine's Camera builds it.
    static engine::CameraPass Pass(glm::vec3 position = {0, 0, 0}, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        engine::CameraPass pass;
        pass.position = position;
        const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
        pass.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
        pass.projection = glm::perspective(glm::radians(60.0f), float(kWidth) / float(kHeight), 0.3f, 1000.0f);
        return pass;
    }
    static engine::RenderFrame Frame(bool sky = true) {
        engine::RenderFrame frame;
        frame.size = {kWidth, kHeight};
        frame.sky = sky;
        if (!sky) frame.skyBottom = {0, 0, 0, 1};
        return frame;
    }

    /// Draws the frame and reads it back.
    const engine::FramePixels& Draw(const engine::RenderFrame& frame) {
        backend_->Render(frame);
        EXPECT_TRUE(backend_->ReadPixels(pixels_));
        return pixels_;
    }
    /// The pixel at column x, row y counted from the top.
    Rgb At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels_.width) + static_cast<std::size_t>(x)) * 4;
        return {pixels_.rgba.at(i), pixels_.rgba.at(i + 1), pixels_.rgba.at(i + 2)};
    }
    Rgb Centre() const { return At(kWidth / 2, kHeight / 2); }

    static inline std::unique_ptr<engine::SdlWindow> window_;
    static inline std::unique_ptr<engine::GlBackend> backend_;
    static inline std::string error_;
    engine::FramePixels pixels_;
    engine::LogCapture glErrors_{false};
};

}  // namespace rr::test
