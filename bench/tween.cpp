// Starting tweens in a steady state: every frame starts `range(0)` tweens (or sequences) while the
// ones started in earlier frames run on and finish, as platforms, gems and effects do in play.
// Reports the time per frame and the heap allocations per started tween or sequence (the goal is
// none once the slab, the free lists and the sequences' timelines have reached their steady size).

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Effect final : public engine::Component {
    RR_COMPONENT(Effect)
public:
    float progress = 0.0f;
    glm::vec4 colour{1.0f};
    int finished = 0;
};

struct Scene {
    explicit Scene(int count) {
        engine.scenes().Register("Bench", [] {});
        engine.scenes().LoadScene("Bench");
        for (int i = 0; i < count; ++i) effects.push_back(&engine::GameObject::Create("Effect").AddComponent<Effect>());
    }
    engine::Engine engine;  // headless: 1/60 s frames
    std::vector<Effect*> effects;
};

// One frame's worth of single tweens: half of them on fields, half on transforms, each with a
// completion callback that captures two pointers (small enough for std::function's own buffer).
void StartTweens(Scene& scene, int count, int& finished) {
    for (int i = 0; i < count; ++i) {
        Effect* e = scene.effects[static_cast<std::size_t>(i)];
        if (i % 2 == 0) {
            engine::tween::To(*e, e->progress, e->progress > 0.5f ? 0.0f : 1.0f, 0.25f).OnComplete([e, &finished] {
                ++e->finished;
                ++finished;
            });
        } else {
            engine::tween::LocalMoveZ(e->transform(), e->transform().localPosition().z + 1.0f, 0.25f)
                .SetEase(engine::Ease::OutBack)
                .OnComplete([&finished] { ++finished; });
        }
    }
}

// The shockwave's timeline: a tween at 0, two inserted at a third of it, a pause and a callback.
void StartSequences(Scene& scene, int count, int& finished) {
    for (int i = 0; i < count; ++i) {
        Effect* e = scene.effects[static_cast<std::size_t>(i)];
        e->progress = 0.0f;
        e->colour.w = 1.0f;
        engine::tween::NewSequence()
            .Insert(0.0f, engine::tween::To(*e, e->progress, 1.0f, 0.2f))
            .Insert(0.06f, engine::tween::To(*e, e->colour.w, 0.0f, 0.2f))
            .Insert(0.06f, engine::tween::Scale(e->transform(), 1.2f, 0.2f))
            .AppendInterval(0.1f)
            .AppendCallback([e, &finished] {
                ++e->finished;
                ++finished;
            });
    }
}

template <void (*Start)(Scene&, int, int&)>
void BM_Start(benchmark::State& state) {
    const int perFrame = static_cast<int>(state.range(0));
    Scene scene(perFrame);
    int finished = 0;
    for (int frame = 0; frame < 120; ++frame) {  // warm up: every pool reaches its steady size
        Start(scene, perFrame, finished);
        scene.engine.RunFrame();
    }

    const int finishedBefore = finished;
    const std::size_t allocationsBefore = rr::bench::Allocations();
    for (auto _ : state) {
        Start(scene, perFrame, finished);
        scene.engine.RunFrame();
    }
    const double started = static_cast<double>(state.iterations()) * perFrame;
    state.counters["allocs_per_start"] = static_cast<double>(rr::bench::Allocations() - allocationsBefore) / started;
    state.counters["running"] = static_cast<double>(scene.engine.tweens().activeCount());
    state.counters["finished_per_frame"] =
        static_cast<double>(finished - finishedBefore) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(started));
}

void BM_StartTweens(benchmark::State& state) {
    BM_Start<StartTweens>(state);
}
void BM_StartSequences(benchmark::State& state) {
    BM_Start<StartSequences>(state);
}

// Tweens started per frame; each runs 15 frames (sequences 22), so about 15 (22) times as many run.
BENCHMARK(BM_StartTweens)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartSequences)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
