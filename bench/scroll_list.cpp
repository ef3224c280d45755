// Scrolling a list of 1000 cells of two templates (a header every seventh cell, rows between, of
// varying heights) through the whole list and back, one engine frame per step: by setting the
// position (40 canvas pixels a frame) and by a finger flinging it (scripted input, inertia between
// flings). Reports the time per frame and the heap allocations per frame once every template has
// its views (the goal is none).

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/IScrollListDataSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

class CellLabel final : public engine::Component {
    RR_COMPONENT(CellLabel)
public:
    int cell = -1;
};

class Cells final : public engine::IScrollListDataSource {
public:
    Cells() {
        for (int kind = 0; kind < 2; ++kind) {
            engine::GameObject& t = engine::GameObject::CreateTemplate(kind == 0 ? "Header" : "Row");
            auto& rect = t.AddComponent<engine::RectTransform>();
            rect.anchorMin = {0.0f, 1.0f};
            rect.anchorMax = {1.0f, 1.0f};
            rect.sizeDelta = {0.0f, 100.0f};
            t.AddComponent<CellLabel>();
            templates[kind] = &t;
        }
    }
    int NumberOfCells(const engine::ScrollList&) override { return 1000; }
    float CellSize(const engine::ScrollList&, int index) override { return index % 7 == 0 ? 60.0f : 90.0f + static_cast<float>(index % 4) * 30.0f; }
    engine::GameObject& CellView(engine::ScrollList& list, int index) override {
        engine::GameObject& view = list.DequeueView(*templates[index % 7 == 0 ? 0 : 1]);
        view.GetComponent<CellLabel>()->cell = index;
        return view;
    }
    engine::GameObject* templates[2] = {};
};

struct Bench {
    Bench() {
        engine.SetInputSource(input);
        input->SetScreenSize(1080, 1920);
        engine.scenes().Register("Bench", [] {});
        engine.scenes().LoadScene("Bench");
        engine::GameObject& object = engine::GameObject::Create("List");
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {1.0f, 1.0f};
        rect.sizeDelta = {0.0f, -400.0f};  // the canvas less 200 px above and below
        engine::GameObject& content = engine::GameObject::Create("Content", &object.transform());
        list = &object.AddComponent<engine::ScrollList>();
        list->content = &content.AddComponent<engine::RectTransform>();
        cells = std::make_unique<Cells>();
        list->SetDataSource(cells.get());
    }
    engine::Engine engine;  // headless: 1/60 s frames
    std::shared_ptr<engine::ScriptedInput> input = std::make_shared<engine::ScriptedInput>();
    std::unique_ptr<Cells> cells;
    engine::ScrollList* list = nullptr;
};

// One frame of stepping: 40 px on, turning at either end.
void Step(Bench& b, float& direction) {
    const float next = b.list->scrollPosition() + 40.0f * direction;
    if (next <= 0.0f || next >= b.list->maxScrollPosition()) direction = -direction;
    b.list->SetScrollPosition(next);
    b.engine.RunFrame();
}

// One frame of flinging: a finger goes down, moves 60 px a frame for 8 frames and lifts; then the
// list coasts for 30 frames. Towards the end, then back.
void Fling(Bench& b, int& frame, float& direction) {
    const int phase = frame % 40;
    const glm::vec2 start{540.0f, direction > 0.0f ? 500.0f : 1400.0f};
    if (phase == 0) b.input->TouchDown(0, start);
    if (phase >= 1 && phase <= 8) b.input->TouchMove(0, start + glm::vec2(0.0f, 60.0f * direction * static_cast<float>(phase)));
    if (phase == 9) b.input->TouchUp(0);
    if (phase == 39) {
        if (direction > 0.0f && b.list->scrollPosition() >= b.list->maxScrollPosition()) direction = -1.0f;
        if (direction < 0.0f && b.list->scrollPosition() <= 0.0f) direction = 1.0f;
    }
    ++frame;
    b.engine.RunFrame();
}

void BM_ScrollSteps(benchmark::State& state) {
    Bench b;
    float direction = 1.0f;
    for (int i = 0; i < 4000; ++i) Step(b, direction);  // warm up: the whole list, both ways
    const std::size_t allocationsBefore = rr::bench::Allocations();
    for (auto _ : state) Step(b, direction);
    state.counters["allocs_per_frame"] =
        static_cast<double>(rr::bench::Allocations() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["views"] = static_cast<double>(b.list->views().made());
    state.counters["shown"] = static_cast<double>(b.list->shownCellCount());
}

void BM_ScrollFlings(benchmark::State& state) {
    Bench b;
    int frame = 0;
    float direction = 1.0f;
    for (int i = 0; i < 8000; ++i) Fling(b, frame, direction);
    const std::size_t allocationsBefore = rr::bench::Allocations();
    for (auto _ : state) Fling(b, frame, direction);
    state.counters["allocs_per_frame"] =
        static_cast<double>(rr::bench::Allocations() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["views"] = static_cast<double>(b.list->views().made());
}

BENCHMARK(BM_ScrollSteps)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollFlings)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
