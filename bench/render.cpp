// The renderer's gathering of a frame, with the null backend counting what the GL backend would draw:
//   BM_GatherFrame   a made-up scene (a camera, a track of 800 boxes half of them out of view, four
//                    particle bursts, a HUD of labels, images and a bar): time per frame and heap
//                    allocations per frame once warm (goal: none)
//   BM_WholeLevel    the longest shipped song played whole by the perfect autopilot with a renderer
//                    on a null backend, headless (arg 0: nothing gathered, only the cameras' events)
//                    or counting (arg 1: every frame gathered): times real time, allocations per
//                    steady frame, and the average meshes, billboards, UI quads and draw calls a frame

#include "bench/AllocationCounter.h"
#include "bench/LevelEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/devtools/AutoPilot.h"
#include "game/devtools/LevelSimulation.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

engine::GameObject& UiElement(const std::string& name, glm::vec2 centre, glm::vec2 size) {
    engine::GameObject& object = engine::GameObject::Create(name);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.anchoredPosition = centre;
    rect.sizeDelta = size;
    return object;
}

void BM_GatherFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    engine.scenes().Register("Bench", [] {});
    engine.scenes().LoadScene("Bench");
    engine::NullBackend backend(engine::NullBackend::Mode::Count);
    engine::Renderer renderer(engine, backend);

    engine::GameObject& eye = engine::GameObject::Create("Camera");
    eye.transform().setPosition({0.0f, 4.0f, -7.0f});
    eye.transform().setEulerAngles({15.0f, 0.0f, 0.0f});
    eye.AddComponent<engine::Camera>().farClipPlane = 200.0f;
    for (int i = 0; i < 800; ++i) {
        // Every other box sits behind the camera, so culling has work to do.
        engine::GameObject& box = engine::GameObject::Create("Platform");
        const float z = (i % 2 == 0 ? 1.0f : -1.0f) * (2.0f + 0.25f * static_cast<float>(i));
        box.transform().setPosition({static_cast<float>(i % 5) - 2.0f, 0.0f, z});
        box.transform().setLocalScale({1.0f, 0.2f, 2.0f});
        auto& mesh = box.AddComponent<engine::MeshRenderer>();
        mesh.setPrimitive(i % 3 == 0 ? engine::PrimitiveType::RoundedBox : engine::PrimitiveType::Box);
        if (i % 40 == 0) mesh.glowSize = 1.0f;
    }
    std::vector<engine::ParticleSystem*> bursts;
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& effect = engine::GameObject::Create("Effect");
        effect.transform().setPosition({0.0f, 1.0f, 5.0f + 3.0f * static_cast<float>(i)});
        auto& particles = effect.AddComponent<engine::ParticleSystem>();
        particles.burstCount = 24;
        particles.lifetime = 1.0e6f;  // alive through the run, come to rest near where they started
        particles.gravity = 0.0f;
        particles.drag = 20.0f;
        bursts.push_back(&particles);
    }
    for (int i = 0; i < 6; ++i) {
        auto& label = UiElement("Label", {540.0f, 300.0f + 200.0f * static_cast<float>(i)}, {600.0f, 120.0f})
                          .AddComponent<engine::Text>();
        label.text = "Score " + std::to_string(1000 * i);
    }
    for (int i = 0; i < 10; ++i)
        UiElement("Image", {100.0f + 90.0f * static_cast<float>(i), 1800.0f}, {80.0f, 80.0f}).AddComponent<engine::Image>();
    UiElement("Bar", {540.0f, 1700.0f}, {760.0f, 28.0f}).AddComponent<engine::Slider>().setValue(0.4f);

    for (engine::ParticleSystem* burst : bursts) burst->Play();
    engine.RunFrames(30);  // warm: fonts baked, lists grown
    std::size_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        const std::size_t before = rr::bench::Allocations();
        engine.RunFrame();
        allocations += rr::bench::Allocations() - before;
        ++frames;
    }
    const engine::RenderStats stats = backend.lastStats();
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["meshes"] = stats.meshesDrawn;
    state.counters["billboards"] = stats.billboards;
    state.counters["ui_quads"] = stats.uiQuads;
    state.counters["draw_calls"] = stats.drawCalls;
}
BENCHMARK(BM_GatherFrame)->Unit(benchmark::kMicrosecond);

constexpr int kLongestSong = 1;  // Greensleeves, 134 s

void BM_WholeLevel(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    const bool counting = state.range(0) != 0;
    double simulated = 0.0, wall = 0.0;
    rr::bench::SteadyFrames steady;
    double meshes = 0.0, billboards = 0.0, quads = 0.0, calls = 0.0, drawn = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        rr::bench::LevelEngine fresh("bench-render");
        engine::Engine& engine = fresh.engine;
        engine::NullBackend backend(counting ? engine::NullBackend::Mode::Count : engine::NullBackend::Mode::Discard);
        engine::Renderer renderer(engine, backend);
        rr::SimulationOptions options;
        options.songID = kLongestSong;
        steady.StartRun();
        options.onFrame = [&](const rr::LevelSimulation& level) {
            if (!steady.Sample(level)) return;
            const engine::RenderStats stats = backend.lastStats();
            meshes += stats.meshesDrawn;
            billboards += stats.billboards;
            quads += stats.uiQuads;
            calls += stats.drawCalls;
            drawn += 1.0;
        };
        rr::LevelSimulation level(engine, std::make_shared<rr::AutoPilot>(), options);
        if (!level.Open()) throw std::runtime_error(level.result().error);
        state.ResumeTiming();
        const rr::SimulationResult& r = level.Run();
        state.PauseTiming();
        if (r.outcome != rr::SimulationResult::Outcome::Win) throw std::runtime_error("the perfect autopilot did not win");
        simulated += r.simulatedSeconds;
        wall += r.wallSeconds;
        state.ResumeTiming();
    }
    state.counters["times_real_time"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["allocs_per_steady_frame"] = steady.allocationsPerFrame();
    if (counting && drawn > 0) {
        state.counters["meshes"] = meshes / drawn;
        state.counters["billboards"] = billboards / drawn;
        state.counters["ui_quads"] = quads / drawn;
        state.counters["draw_calls"] = calls / drawn;
    }
}
BENCHMARK(BM_WholeLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
