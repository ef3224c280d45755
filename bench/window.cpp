// A level drawn in a real window: the perfect autopilot plays the first 40 s of Ode to Joy (the Meadow
// theme) and Mountain King (Night) in a 540 x 960 window with the OpenGL backend, vsync off, on the
// fixed frame clock (so every run draws the same frames). Reports frames per second over the played
// stretch, the slowest frames (99th percentile and worst, in milliseconds; 16.7 ms is the budget of a
// steady 60 frames per second), and draw calls, meshes and triangles per frame.
// Needs a display: run it under Xvfb, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/window

#include "bench/LevelEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/window/SdlWindow.h"
#include "game/devtools/AutoPilot.h"
#include "game/devtools/LevelSimulation.h"
#include "game/scenes/GameSprites.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPlayedSeconds = 40.0;

void BM_LevelInWindow(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const int songID = static_cast<int>(state.range(0));
    std::string error;
    engine::SdlWindowSettings settings;
    settings.size = {540, 960};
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
        rr::LevelSimulation level(engine, std::make_shared<rr::AutoPilot>(), options);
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

BENCHMARK_MAIN();
