// The OpenGL backend alone drawing at 540 x 960 (RR_WINDOW_SIZE=WxH for another size) into a window (under Xvfb: Mesa's llvmpipe), vsync
// off: no heap allocation in the backend once warmed up, and headroom beyond a level's frames (a
// whole level drawn through the game's Renderer is bench/window).
//   BM_BusyFrame      a made-up frame heavier than a level: 600 meshes (mostly boxes, 60 spheres,
//                     60 tubes), 40 of them blended, 200 billboards, 40 world sprites, 120 UI
//                     quads, fog, two cameras.
// Counters: ms per frame (Render and Present), the slowest 1% of frames, draw calls, meshes,
// triangles and allocations per frame once warmed up. RR_BENCH_PNG=FILE saves the last frame drawn
// as a picture; RR_BENCH_SAMPLES=N asks for N samples a pixel instead of what the game opens a
// window of that size with (4 up to 1280 x 800 pixels, none above: QualitySettings);
// RR_BENCH_WORLD=WxH draws the world offscreen at that size (RR_BENCH_WORLD_SAMPLES=N, default 0).
// Run under a display: xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench/gl_frame

#include "bench/AllocationCounter.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/window/SdlWindow.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Window {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::GlBackend> backend;
    std::string error;
};

// "WxH" from the environment, else `fallback`.
glm::ivec2 SizeFrom(const char* variable, glm::ivec2 fallback) {
    int width = 0, height = 0;
    const char* text = std::getenv(variable);
    if (text && std::sscanf(text, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) return {width, height};
    return fallback;
}

Window OpenWindow() {
    Window w;
    engine::SdlWindowSettings settings;
    settings.size = SizeFrom("RR_WINDOW_SIZE", settings.size);
    settings.multisamples = engine::QualitySettings::current().WindowMultisamples(settings.size);
    settings.vsync = false;
    settings.resizable = false;
    if (const char* samples = std::getenv("RR_BENCH_SAMPLES")) settings.multisamples = std::atoi(samples);
    w.window = engine::SdlWindow::Open(settings, w.error);
    if (w.window) w.backend = engine::GlBackend::Create(*w.window, w.error);
    return w;
}

// Frame times in seconds, and what the backend cost in allocations after the first `warmUp` frames
// (in which the driver compiles its shader variants).
struct Timings {
    explicit Timings(std::size_t warmUpFrames) : warmUp(warmUpFrames) { seconds.reserve(4096); }
    std::size_t warmUp;
    std::vector<double> seconds;
    std::size_t allocations = 0;
    double drawCalls = 0.0;
    double meshes = 0.0;
    double triangles = 0.0;

    void Draw(engine::GlBackend& backend, const engine::RenderFrame& frame) {
        const std::size_t before = rr::bench::Allocations();
        const auto start = std::chrono::steady_clock::now();
        backend.Render(frame);
        backend.Present();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds.size() >= warmUp) allocations += rr::bench::Allocations() - before;
        seconds.push_back(took);
        drawCalls += backend.lastStats().drawCalls;
        meshes += backend.lastStats().meshesDrawn;
        triangles += backend.lastStats().triangles;
    }
    void Report(benchmark::State& state) const {
        if (seconds.size() <= warmUp) return;
        std::vector<double> steady(seconds.begin() + static_cast<std::ptrdiff_t>(warmUp), seconds.end());
        double total = 0.0;
        for (double s : steady) total += s;
        std::sort(steady.begin(), steady.end());
        const auto n = static_cast<double>(seconds.size());
        state.counters["ms_per_frame"] = total / static_cast<double>(steady.size()) * 1000.0;
        state.counters["slowest_1pct_ms"] = steady[steady.size() * 99 / 100] * 1000.0;
        state.counters["fps"] = static_cast<double>(steady.size()) / total;
        state.counters["frames"] = n;
        state.counters["draw_calls"] = drawCalls / n;
        state.counters["meshes"] = meshes / n;
        state.counters["triangles"] = triangles / n;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(steady.size());
    }
};

void SaveIfAsked(engine::GlBackend& backend) {
    const char* path = std::getenv("RR_BENCH_PNG");
    if (!path) return;
    engine::FramePixels pixels;
    if (!backend.ReadPixels(pixels)) return;
    if (const std::string error = engine::WritePng(path, pixels); !error.empty()) engine::Log::Error(error);
}

// A HUD's worth of UI: a bar, a radial progress ring, 48 glyph-sized quads of a picture.
void AddHud(engine::RenderFrame& frame, const engine::Sprite* atlas) {
    const auto rect = [&](glm::vec2 lo, glm::vec2 hi, glm::vec4 color, const engine::Sprite* texture) {
        engine::UiQuad q;
        q.corners[0] = lo;
        q.corners[1] = {hi.x, lo.y};
        q.corners[2] = hi;
        q.corners[3] = {lo.x, hi.y};
        q.color = color;
        q.texture = texture;
        frame.ui.push_back(q);
        return &frame.ui.back();
    };
    rect({0, 1780}, {1080, 1920}, {0, 0, 0, 0.35f}, nullptr);
    for (int i = 0; i < 10; ++i)
        rect({40.0f + i * 100.0f, 1800}, {120.0f + i * 100.0f, 1810}, {1, 1, 1, 0.8f}, nullptr);
    engine::UiQuad* ring = rect({900, 1790}, {1040, 1910}, {1, 0.8f, 0.2f, 1}, nullptr);
    ring->fill = engine::UiFill::Radial360;
    ring->fillAmount = 0.6f;
    for (int i = 0; i < 48; ++i) {
        const float x = 60.0f + static_cast<float>(i % 24) * 40.0f;
        const float y = 1700.0f - static_cast<float>(i / 24) * 60.0f;
        rect({x, y}, {x + 36, y + 52}, {1, 1, 1, 1}, atlas);
    }
}

std::shared_ptr<const engine::Sprite> Atlas() {
    std::vector<std::uint8_t> rgba(256 * 256 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const auto p = static_cast<std::uint8_t>((i / 4) % 251);
        rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
        rgba[i + 3] = p;
    }
    return std::make_shared<const engine::Sprite>("atlas", 256, 256, std::move(rgba));
}

void BM_BusyFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Window w = OpenWindow();
    if (!w.backend) {
        state.SkipWithError(("no window: " + w.error).c_str());
        return;
    }
    const auto atlas = Atlas();
    engine::RenderFrame frame;
    frame.size = w.window->drawableSize();
    frame.worldSize = SizeFrom("RR_BENCH_WORLD", frame.size);
    frame.msaaSamples = w.window->multisamples();
    if (frame.worldSize != frame.size) {
        const char* samples = std::getenv("RR_BENCH_WORLD_SAMPLES");
        frame.msaaSamples = samples ? std::atoi(samples) : 0;
    }
    frame.uiScale = static_cast<float>(frame.size.x) / 1080.0f;
    frame.passes.resize(2);
    for (engine::CameraPass& pass : frame.passes) {
        const glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(0, 4, -8)) *
                                glm::rotate(glm::mat4(1.0f), glm::radians(15.0f), glm::vec3(1, 0, 0));
        pass.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
        pass.projection = glm::perspective(
            glm::radians(60.0f), static_cast<float>(frame.size.x) / static_cast<float>(frame.size.y), 0.3f, 1000.0f);
        pass.position = glm::vec3(0, 4, -8);
        pass.fog = true;
        pass.fogColor = {0.8f, 0.85f, 0.95f, 1.0f};
    }
    // Mostly boxes, as a track is; one in ten a sphere (notes), one in ten a tube.
    using P = engine::PrimitiveType;
    const P kinds[10] = {P::Box,        P::Box,        P::Box,        P::Box,    P::Box,
                         P::RoundedBox, P::RoundedBox, P::RoundedBox, P::Sphere, P::Tube};
    for (int i = 0; i < 600; ++i) {
        const float z = static_cast<float>(i / 6) * 1.5f;
        const float x = static_cast<float>(i % 6) * 2.5f - 6.25f;
        const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(x, -1.0f + (i % 3) * 0.5f, z)),
                                           glm::vec3(1.8f, 0.4f + (i % 4) * 0.2f, 1.2f));
        frame.passes[0].meshes.push_back(
            {engine::PrimitiveMesh(kinds[i % 10]),
             model,
             {0.3f + (i % 5) * 0.1f, 0.5f, 0.9f - (i % 7) * 0.1f, i % 15 == 0 ? 0.6f : 1.0f},
             i % 9 == 0 ? 0.8f : 0.0f});
    }
    for (int i = 0; i < 200; ++i)
        frame.passes[0].billboards.push_back(
            {{static_cast<float>(i % 10) - 5.0f, 1.0f + (i % 4) * 0.5f, static_cast<float>(i) * 0.7f},
             1.5f,
             {1.0f, 0.9f, 0.5f, 0.7f},
             i % 2 ? engine::BlendMode::Additive : engine::BlendMode::Alpha});
    for (int i = 0; i < 40; ++i) {
        engine::SpriteDraw sprite;
        sprite.sprite = atlas.get();
        sprite.model = glm::translate(
            glm::mat4(1.0f), glm::vec3(static_cast<float>(i % 2) * 16.0f - 8.0f, 1.0f, static_cast<float>(i) * 3.0f));
        frame.passes[0].sprites.push_back(sprite);
    }
    for (int i = 0; i < 20; ++i)
        frame.passes[1].meshes.push_back({engine::PrimitiveMesh(engine::PrimitiveType::Sphere),
                                          glm::translate(glm::mat4(1.0f), glm::vec3(0, 1, 2 + i * 0.1f)),
                                          {1, 0.4f, 0.3f, 1},
                                          0.0f});
    AddHud(frame, atlas.get());
    AddHud(frame, atlas.get());

    Timings timings(30);
    for (auto _ : state) timings.Draw(*w.backend, frame);
    SaveIfAsked(*w.backend);
    timings.Report(state);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
