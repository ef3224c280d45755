// A level drawn in a real window: the perfect autopilot plays the first 40 s of Ode to Joy (the Meadow
// theme) and Mountain King (Night) in a window with the OpenGL backend at the High quality level,
// vsync off, on the fixed frame clock (so every run draws the same frames). Reports frames per
// second over the played stretch, the frame times (median, 99th percentile and worst, in
// milliseconds), the frames over 16.7 ms (the budget of a steady 60 frames per second), and draw
// calls, meshes and triangles per frame.
// The window is 540 x 960 unless `--window-size=WxH` (or RR_WINDOW_SIZE=WxH) names another size; the
// screen of the display must be larger. RR_BENCH_MSAA_ANY_SIZE=1 multisamples at any size, as the
// game did before large windows went without (QualitySettings). RR_BENCH_PNG=PREFIX saves the frame drawn at 20 s of each
// song as PREFIX<song>.png. Needs a display: run it under Xvfb, e.g.
//   xvfb-run -a -s "-screen 0 1200x2000x24" build/release/bench/window --window-size=1080x1920
// Mesa's llvmpipe draws with one thread per core it may use (LP_NUM_THREADS caps them), so pin the
// run (taskset) and say how many cores it had.

#include "bench/LevelEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/PngFile.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/window/SdlWindow.h"
#include "game/devtools/AutoPilot.h"
#include "game/devtools/LevelSimulation.h"
#include "game/scenes/GameSprites.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPlayedSeconds = 40.0;
constexpr double kPictureSeconds = 20.0;

glm::ivec2 windowSize{540, 960};

// "WxH" with both sides positive; false leaves `size` as it was.
bool ParseSize(const char* text, glm::ivec2& size) {
    int w = 0, h = 0;
    char end = 0;
    if (std::sscanf(text, "%dx%d%c", &w, &h, &end) != 2 || w <= 0 || h <= 0) return false;
    size = {w, h};
    return true;
}

// The autopilot's input, on a screen of the window's pixels (as the game gives it), so the frame is
// drawn over the whole window.
class WindowSizedInput final : public engine::InputSource {
public:
    WindowSizedInput(std::shared_ptr<engine::InputSource> inner, glm::ivec2 size) : inner_(std::move(inner)), size_(size) {}
    void Poll(engine::RawInput& raw) override {
        raw.screenSize = size_;
        inner_->Poll(raw);
        raw.screenSize = size_;
    }

private:
    std::shared_ptr<engine::InputSource> inner_;
    glm::ivec2 size_;
};

void SavePicture(engine::GlBackend& backend, int songID) {
    const char* prefix = std::getenv("RR_BENCH_PNG");
    if (!prefix) return;
    engine::FramePixels pixels;
    if (!backend.ReadPixels(pixels)) return;
    const std::string path = std::string(prefix) + std::to_string(songID) + ".png";
    if (const std::string error = engine::WritePng(path, pixels); !error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
}

void BM_LevelInWindow(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const int songID = static_cast<int>(state.range(0));
    std::string error;
    if (std::getenv("RR_BENCH_MSAA_ANY_SIZE"))
        engine::QualitySettings::current().SetMultisampledPixelsMax(std::numeric_limits<long>::max());
    engine::SdlWindowSettings settings;
    settings.size = windowSize;
    settings.multisamples = engine::QualitySettings::current().WindowMultisamples(windowSize);  // as the game opens it
    settings.vsync = false;
    settings.resizable = false;
    auto window = engine::SdlWindow::Open(settings, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    auto backend = engine::GlBackend::Create(*window, error);
    if (!backend) {
        state.SkipWithError(("no GL backend: " + error).c_str());
        return;
    }
    if (window->drawableSize() != windowSize) {
        state.SkipWithError("the window is smaller than asked: make the display's screen larger");
        return;
    }
    engine::QualitySettings::current().SetQualityLevel(engine::QualitySettings::kDefaultLevel);
    state.SetLabel(std::to_string(windowSize.x) + "x" + std::to_string(windowSize.y) + ", " +
                   std::to_string(window->multisamples()) + " window samples, " + window->glDescription());
    std::vector<double> frameMs;
    // Every frame's time is kept; made room for up front, so the measured frames allocate nothing for it.
    frameMs.reserve(static_cast<std::size_t>(kPlayedSeconds * 60.0 * 1.1 * static_cast<double>(state.max_iterations)) + 64);
    double drawCalls = 0.0, meshes = 0.0, triangles = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        rr::bench::LevelEngine fresh("bench-window");
        engine::Engine& engine = fresh.engine;
        const int pump = engine.AddFrameHook(engine::FramePhase::Render, [&window] { window->PumpEvents(); });
        engine::Renderer renderer(engine, *backend);
        renderer.SetSpriteSource(rr::scenes::GameSpriteSource(engine.streamingAssetsPath()));
        rr::SimulationOptions options;
        options.songID = songID;
        options.maxSeconds = kPlayedSeconds;
        Clock::time_point last{};
        bool pictureSaved = false;
        renderer.onFrameDrawn.AddListener([&](engine::RenderBackend&) {
            if (pictureSaved || engine.time().time < kPictureSeconds) return;
            pictureSaved = true;
            SavePicture(*backend, songID);
            last = Clock::time_point{};  // the picture's read-back is not a frame's cost
        });
        options.onFrame = [&](const rr::LevelSimulation&) {
            const Clock::time_point now = Clock::now();
            if (last != Clock::time_point{}) {
                frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
                const engine::RenderStats stats = backend->lastStats();
                drawCalls += stats.drawCalls;
                meshes += stats.meshesDrawn;
                triangles += stats.triangles;
            }
            last = now;
        };
        rr::LevelSimulation level(
            engine, std::make_shared<WindowSizedInput>(std::make_shared<rr::AutoPilot>(), window->drawableSize()), options);
        if (!level.Open()) throw std::runtime_error(level.result().error);
        state.ResumeTiming();
        const auto start = Clock::now();
        level.Run();
        wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        state.PauseTiming();
        engine.RemoveFrameHook(pump);
        state.ResumeTiming();
    }
    if (frameMs.empty()) return;
    const double frames = static_cast<double>(frameMs.size());
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["fps"] = frames / wallSeconds;
    state.counters["frame_ms_p50"] = sorted[sorted.size() / 2];
    state.counters["frame_ms_p99"] = sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(frames * 0.99))];
    state.counters["frame_ms_max"] = sorted.back();
    state.counters["frames_over_16_7ms"] =
        static_cast<double>(std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > 1000.0 / 60.0; }));
    state.counters["draw_calls"] = drawCalls / frames;
    state.counters["meshes"] = meshes / frames;
    state.counters["triangles"] = triangles / frames;
}

BENCHMARK(BM_LevelInWindow)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (const char* size = std::getenv("RR_WINDOW_SIZE"); size && !ParseSize(size, windowSize)) {
        std::fprintf(stderr, "RR_WINDOW_SIZE: '%s' is not a size WxH\n", size);
        return 2;
    }
    // --window-size=WxH is ours; the rest goes to the benchmark library.
    constexpr const char* kFlag = "--window-size=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        if (!ParseSize(argv[i] + std::strlen(kFlag), windowSize)) {
            std::fprintf(stderr, "%s: not a size WxH (e.g. --window-size=1080x1920)\n", argv[i]);
            return 2;
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
