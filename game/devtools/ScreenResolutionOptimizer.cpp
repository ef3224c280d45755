/*
 * Sets the screen to a chosen width when the component awakes, keeping the aspect ratio. Awake
 * reads the current size, Reduced works out the matching height, and ScreenResolution takes the
 * result; if there is none, a warning is logged and the size stays.
 */
#include "game/devtools/ScreenResolutionOptimizer.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenResolution.h"

#include <fmt/format.h>

#include <limits>

namespace rr {

void ScreenResolutionOptimizer::Fields(engine::FieldVisitor& v) { v.Range("desiredWidth", desiredWidth, 1, 16384); }

// The height is rounded down: a width of 720 on a 1080 x 1920 screen gives 720 * 1920 / 1080 =
// 1280.
std::optional<glm::ivec2> ScreenResolutionOptimizer::Reduced(std::int32_t desiredWidth, std::int32_t width, std::int32_t height) {
    // The width is the divisor below, so zero must be refused first.
    if (desiredWidth <= 0 || width <= 0 || height <= 0) return std::nullopt;
    // In 64 bits: desiredWidth x height overflows 32 for a tall enough screen.
    const std::int64_t reduced = static_cast<std::int64_t>(desiredWidth) * height / width;
    // A small width on a wide screen can round to nothing: 1 * 1080 / 1920 is 0. The upper bound
    // keeps the cast exact.
    if (reduced < 1 || reduced > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return glm::ivec2(desiredWidth, static_cast<std::int32_t>(reduced));
}

void ScreenResolutionOptimizer::Awake() {
    engine::Engine& engine = engine::Engine::current();
    engine::ScreenResolution& screen = engine::ScreenResolution::current();
    const engine::Input& input = engine.input();
    const glm::ivec2 now = screen.For({input.screenWidth(), input.screenHeight()});
    engine::Log::Info(fmt::format("Screen Resolution 1 = {} x {}", now.x, now.y));
    const std::optional<glm::ivec2> reduced = Reduced(desiredWidth, now.x, now.y);
    if (!reduced) {
        engine::Log::Warning(fmt::format("Screen Resolution: {} x {} cannot be reduced to a width of {}", now.x, now.y, desiredWidth));
        return;
    }
    screen.SetResolution(reduced->x, reduced->y, true);
    engine::Log::Info(fmt::format("Screen Resolution 2 = {} x {}", reduced->x, reduced->y));
}

}  // namespace rr
