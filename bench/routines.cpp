// Timed routines in a running engine, the way the track generator uses them: every frame a
// component starts N routines, each takes a platform from a pool, waits a shared WaitForSeconds of
// 1 s and gives the platform back. Once warm as many routines end as start every frame. Reports the
// time per frame and the heap allocations per routine started (the goal is none).

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace {

class Recycler final : public engine::Component {
    RR_COMPONENT(Recycler)
public:
    int perFrame = 0;
    bool nested = false;  // each routine awaits an inner routine that does the waiting
    std::size_t started = 0;
    std::size_t finished = 0;

protected:
    void Update() override {
        for (int i = 0; i < perFrame; ++i) {
            const int platform = Take();
            StartCoroutine(nested ? RetrieveThroughInner(*this, platform) : RetrievePlatformAfter(*this, platform));
            ++started;
        }
    }

private:
    static engine::Routine RetrievePlatformAfter(Recycler& self, int platform) {
        co_await self.delay_;
        self.Give(platform);
    }
    static engine::Routine RetrieveThroughInner(Recycler& self, int platform) {
        co_await RetrievePlatformAfter(self, platform);
    }

    int Take() {
        if (pool_.empty()) return made_++;  // the pool grows while warming up
        const int platform = pool_.back();
        pool_.pop_back();
        return platform;
    }
    void Give(int platform) {
        pool_.push_back(platform);
        ++finished;
    }

    engine::WaitForSeconds delay_{1.0f};  // made once, shared by every routine
    std::vector<int> pool_;               // platforms not in use
    int made_ = 0;
};

// state.range(0): routines started per frame; state.range(1): 1 if each awaits an inner routine.
void BM_RoutinesPerFrame(benchmark::State& state) {
    engine::Engine engine{engine::EngineConfig{}};
    engine.scenes().Register("Bench", [] {});
    engine.scenes().LoadScene("Bench");
    auto& recycler = engine::GameObject::Create("Recycler").AddComponent<Recycler>();
    recycler.perFrame = static_cast<int>(state.range(0));
    recycler.nested = state.range(1) != 0;
    engine.RunFrames(150);  // 1 s waits at 60 frames a second: past frame 61 as many end as start

    const std::size_t startedBefore = recycler.started;
    const std::size_t finishedBefore = recycler.finished;
    const std::size_t allocationsBefore = rr::bench::Allocations();
    for (auto _ : state) engine.RunFrame();
    const auto frames = static_cast<double>(state.iterations());
    const auto started = static_cast<double>(recycler.started - startedBefore);
    state.counters["allocs_per_routine"] =
        static_cast<double>(rr::bench::Allocations() - allocationsBefore) / (started > 0 ? started : 1.0);
    state.counters["started_per_frame"] = started / frames;
    state.counters["finished_per_frame"] = static_cast<double>(recycler.finished - finishedBefore) / frames;
    state.counters["running"] = static_cast<double>(engine.routines().count());
}
BENCHMARK(BM_RoutinesPerFrame)
    ->ArgNames({"per_frame", "nested"})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({10, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
