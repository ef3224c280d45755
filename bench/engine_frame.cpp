// One frame of the engine loop under load: 10,000 components with Update, and one moving body
// against 1,000 colliders of which 50 triggers overlap it. Reports the time per frame and the heap
// allocations per frame (the goal is none in a steady-state frame).

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

class Spinner final : public engine::Component {
    RR_COMPONENT(Spinner)
public:
    float angle = 0.0f;

protected:
    void Update() override { angle = std::fmod(angle + 90.0f * engine::Time::deltaTime(), 360.0f); }
};

// Sways sideways every physics step, staying inside the 50 overlapping triggers.
class Sway final : public engine::Component {
    RR_COMPONENT(Sway)
public:
    float phase = 0.0f;
    int stays = 0;

protected:
    void FixedUpdate() override {
        phase += engine::Time::deltaTime();
        transform().setPosition({0.2f * std::sin(phase * 6.0f), 0.0f, 0.0f});
    }
    void OnTriggerStay(engine::BoxCollider&) override { ++stays; }
};

// state.range(0): how many components with Update share the frame with the trigger pass.
void BM_EngineFrame(benchmark::State& state) {
    engine::EngineConfig config;
    config.fixedFrameTime = 0.02;  // one physics step per frame
    engine::Engine engine(config);
    engine.scenes().Register("Bench", [] {});
    engine.scenes().LoadScene("Bench");

    for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("Spinner").AddComponent<Spinner>();

    engine::GameObject& body = engine::GameObject::Create("Body");
    auto& rb = body.AddComponent<engine::Rigidbody>();
    rb.isKinematic = true;
    auto& bodyBox = body.AddComponent<engine::BoxCollider>();
    bodyBox.isTrigger = true;
    bodyBox.size = {1.0f, 2.0f, 1.0f};
    auto& sway = body.AddComponent<Sway>();

    for (int i = 0; i < 1000; ++i) {
        engine::GameObject& go = engine::GameObject::Create("Collider");
        auto& box = go.AddComponent<engine::BoxCollider>();
        const bool overlapping = i < 50;
        box.isTrigger = overlapping || i % 2 == 0;
        box.size = {1.0f, 1.0f, 1.0f};
        if (overlapping) {
            go.transform().setPosition({0.0f, 0.02f * static_cast<float>(i), 0.0f});
            go.transform().setEulerAngles({0.0f, 7.0f * static_cast<float>(i), 0.0f});
        } else {
            go.transform().setPosition({5.0f + static_cast<float>(i % 40) * 2.0f, 0.0f, static_cast<float>(i / 40) * 2.0f});
        }
    }
    engine.RunFrames(60);  // warm up: lists, contact sets and caches reach their steady size

    const int staysBefore = sway.stays;
    const std::size_t allocationsBefore = rr::bench::Allocations();
    for (auto _ : state) engine.RunFrame();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(rr::bench::Allocations() - allocationsBefore) / frames;
    state.counters["stays_per_frame"] = static_cast<double>(sway.stays - staysBefore) / frames;
    state.counters["steps_per_frame"] = engine.time().physicsStepsThisFrame;
}
// The frame under load, then the trigger pass alone (no Update components) for comparison.
BENCHMARK(BM_EngineFrame)->Arg(10000)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
