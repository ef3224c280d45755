// The frame loop: clock, physics steps from the accumulator, time scale and the order of a frame.

#include "tests/support/EngineTest.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/HookProbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Time;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Counts physics steps and remembers what the clock said inside them.
class StepCounter final : public engine::Component {
    RR_COMPONENT(StepCounter)
public:
    int steps = 0;
    // The same Time::deltaTime() call answers differently in the two hooks, so each hook fills its
    // own list.
    std::vector<float> fixedDeltas;
    std::vector<float> frameDeltas;

protected:
    void FixedUpdate() override {
        ++steps;
        fixedDeltas.push_back(Time::deltaTime());
    }
    void Update() override { frameDeltas.push_back(Time::deltaTime()); }
};

// Frame time in seconds, with the physics steps expected in each frame from the first on; the
// list's length also sets how many frames are compared one by one.
struct StepCase {
    const char* name;
    double frameTime;
    std::vector<int> stepsPerFrame;
    // GoogleTest finds this friend by argument-dependent lookup and prints the name instead of the
    // struct's raw bytes.
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class PhysicsSteps : public rr::test::EngineTest, public ::testing::WithParamInterface<StepCase> {
protected:
    // GetParam() is static, so it can be read here although the WithParamInterface base is
    // constructed after EngineTest.
    PhysicsSteps() : EngineTest(MakeConfig(GetParam().frameTime)) {}
};

// Each frame adds its time to what the last one left over and takes out whole steps of 0.02 s.
// With 0.05 s the first frame runs 2 steps and keeps 0.01; the second then has 0.06 and runs 3. At
// 1/60 s the first frame holds less than one step, and frame 7 runs none because the total of
// 0.1167 s still makes only 5.
TEST_P(PhysicsSteps, FollowTheAccumulatorAndAddUpToTheElapsedTime) {
    const StepCase& c = GetParam();
    auto& counter = GameObject::Create("counter").AddComponent<StepCounter>();
    std::vector<int> pattern;
    for (std::size_t i = 0; i < c.stepsPerFrame.size(); ++i) {
        const int before = counter.steps;
        engine_.RunFrame();
        pattern.push_back(counter.steps - before);
        EXPECT_EQ(engine_.time().physicsStepsThisFrame, pattern.back());
    }
    EXPECT_THAT(pattern, ElementsAreArray(c.stepsPerFrame));

    // Over a long run the steps add up to the elapsed time, whatever the frame time.
    for (int i = 0; i < 600; ++i) {
        engine_.RunFrame();
        const double elapsed = engine_.time().time;
        // The 1e-6 keeps rounding from costing a step: 0.1 / 0.02 may come out just under 5, which
        // floor() would turn into 4.
        ASSERT_EQ(counter.steps, static_cast<int>(std::floor(elapsed / 0.02 + 1e-6))) << "after " << elapsed << " s";
    }
}

// The last argument supplies the test name suffix, so the names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(FrameTimes, PhysicsSteps,
                         ::testing::Values(StepCase{"Sixtieth", 1.0 / 60.0, {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0}},
                                           StepCase{"EqualToTheStep", 0.02, {1, 1, 1, 1, 1}},
                                           StepCase{"TwoAndAHalfSteps", 0.05, {2, 3, 2, 3, 2}},
                                           StepCase{"Thirtieth", 1.0 / 30.0, {1, 2, 2, 1, 2, 2, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

using FrameLoop = rr::test::EngineTest;

TEST_F(FrameLoop, EveryHeadlessFrameAdvancesOneFrameTimeTheFirstToo) {
    for (int n = 1; n <= 120; ++n) {
        engine_.RunFrame();
        const auto& t = engine_.time();
        ASSERT_EQ(t.frameCount, static_cast<std::uint64_t>(n));
        ASSERT_NEAR(t.time, n / 60.0, 1e-9);
        ASSERT_NEAR(t.unscaledTime, n / 60.0, 1e-9);
        ASSERT_NEAR(t.realtimeSinceStartup, t.unscaledTime, 1e-9);  // headless: the same clock
        ASSERT_NEAR(t.deltaTime, 1.0 / 60.0, 1e-12);
    }
}

TEST_F(FrameLoop, DeltaTimeInsideFixedUpdateIsTheFixedStep) {
    auto& counter = GameObject::Create("counter").AddComponent<StepCounter>();
    Frames(30);
    // Guards the loop below, which would pass on an empty list without comparing anything.
    ASSERT_FALSE(counter.fixedDeltas.empty());
    for (float d : counter.fixedDeltas) EXPECT_FLOAT_EQ(d, 0.02f);
    EXPECT_FLOAT_EQ(counter.frameDeltas.back(), 1.0f / 60.0f);
    EXPECT_FALSE(engine_.time().inFixedStep);
}

TEST_F(FrameLoop, CatchUpIsCappedAndTheBacklogIsDropped) {
    auto& counter = GameObject::Create("counter").AddComponent<StepCounter>();
    Frames(2);
    Time::setTimeScale(20.0f);  // a third of a second of game time per frame: 16 steps wanted
    for (int i = 0; i < 3; ++i) {
        const int before = counter.steps;
        engine_.RunFrame();
        EXPECT_EQ(counter.steps - before, engine_.config().maxPhysicsStepsPerFrame);
    }
    // A normal frame brings 0.0167 s; with a remainder below one step that is under 0.037 s, so at
    // most one step. A backlog kept from the capped frames would show up here as several.
    Time::setTimeScale(1.0f);
    const int before = counter.steps;
    engine_.RunFrame();
    EXPECT_LE(counter.steps - before, 1);  // no catching up with what was dropped
}

TEST_F(FrameLoop, TimeScaleZeroStopsPhysicsAndScaledTimeButNotRealTime) {
    auto& counter = GameObject::Create("counter").AddComponent<StepCounter>();
    Frames(10);
    // Ten frames give 0.1667 s: 8 steps, with 0.0067 s left over.
    const int steps = counter.steps;
    const double time = engine_.time().time;
    const double real = engine_.time().realtimeSinceStartup;
    Time::setTimeScale(0.0f);
    Frames(60);
    EXPECT_EQ(counter.steps, steps);
    EXPECT_DOUBLE_EQ(engine_.time().time, time);
    EXPECT_FLOAT_EQ(counter.frameDeltas.back(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
    EXPECT_NEAR(engine_.time().realtimeSinceStartup, real + 1.0, 1e-9);

    Time::setTimeScale(-3.0f);  // clamped to 0
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    Time::setTimeScale(1.0f);
    Frames(60);
    // One second at normal scale is 50 steps; the margin of 1 allows for the remainder held before
    // the pause.
    EXPECT_NEAR(counter.steps - steps, 50, 1);
}

TEST_F(FrameLoop, RunForAndRunUntilCountFramesByTheClock) {
    engine_.RunFor(0.5);
    EXPECT_EQ(engine_.time().frameCount, 30u);
    int calls = 0;
    // The condition is checked after each frame, so the third call ends the run at 30 + 3 = 33. If
    // it does not hold in time, RunUntil returns false after using up its 5 frames.
    EXPECT_TRUE(engine_.RunUntil([&] { return ++calls == 3; }, 10));
    EXPECT_EQ(engine_.time().frameCount, 33u);
    EXPECT_FALSE(engine_.RunUntil([] { return false; }, 5));
    EXPECT_EQ(engine_.time().frameCount, 38u);
}

TEST_F(FrameLoop, AFrameRunsItsPartsInOrder) {
    GameObject& go = GameObject::Create("go");
    auto& probe = Probe(go, "p");
    // The hooks are added in another order than their phases, so the journal comes out right only
    // if the phase decides.
    engine_.AddFrameHook(engine::FramePhase::Render, [&] { journal_.push_back("render"); });
    engine_.AddFrameHook(engine::FramePhase::Tweens, [&] { journal_.push_back("tweens"); });
    engine_.AddFrameHook(engine::FramePhase::PhysicsStep, [&] { journal_.push_back("physics step"); });
    engine_.AddFrameHook(engine::FramePhase::Input, [&] { journal_.push_back("input"); });
    engine_.AddFrameHook(engine::FramePhase::Clock, [&] {
        journal_.push_back("clock at frame " + std::to_string(engine_.time().frameCount));
    });
    Frames(2);  // the next frame holds one physics step
    // The journal is a parameter because the lambda object is gone after this statement: a capture
    // would dangle when the routine resumes, while parameters live in the coroutine frame.
    probe.StartCoroutine([](rr::test::HookJournal& j) -> engine::Routine {
        co_await engine::NextFrame{};
        j.push_back("routine");
    }(journal_));
    // Destruction is deferred: the object still gets its hooks in the coming frame, and OnDisable
    // and OnDestroy follow after render.
    engine::Destroy(go);
    engine_.mainThread().Post([&] { journal_.push_back("main thread"); });
    // Drops what the setup and the first two frames wrote, so the next take holds one frame only.
    TakeJournal();

    engine_.RunFrame();
    EXPECT_THAT(TakeJournal(), ElementsAre("clock at frame 3", "main thread", "input", "p:FixedUpdate", "physics step",
                                           "p:Update", "routine", "tweens", "p:LateUpdate", "render", "p:OnDisable",
                                           "p:OnDestroy"));
}

TEST_F(FrameLoop, RemovedFrameHooksStopRunningAtOnce) {
    int tweens = 0;
    int render = 0;
    int removedInFrame = 0;
    const int tweenHook = engine_.AddFrameHook(engine::FramePhase::Tweens, [&] { ++tweens; });
    // Captured by reference below and filled in afterwards, before the first frame can read it.
    int renderHook = 0;
    engine_.AddFrameHook(engine::FramePhase::Tweens, [&] {
        if (tweens == 2) engine_.RemoveFrameHook(renderHook);  // before its phase in this frame
    });
    renderHook = engine_.AddFrameHook(engine::FramePhase::Render, [&] { ++render; });
    // Stays registered throughout and counts 3 + 2 = 5 frames: removing its neighbour in the same
    // phase must not make the engine skip it.
    engine_.AddFrameHook(engine::FramePhase::Render, [&] { ++removedInFrame; });
    Frames(3);
    EXPECT_EQ(tweens, 3);
    EXPECT_EQ(render, 1);
    engine_.RemoveFrameHook(tweenHook);
    Frames(2);
    EXPECT_EQ(tweens, 3);
    EXPECT_EQ(removedInFrame, 5);
}

TEST_F(FrameLoop, ThrowingFrameHookIsLoggedAndTheFrameGoesOn) {
    engine::LogCapture log;
    GameObject& doomed = GameObject::Create("doomed");
    engine::Ref<GameObject> ref = doomed;
    engine::Destroy(doomed);
    int later = 0;
    // Throws ahead of the counting hook in the same phase; neither that hook nor the later parts
    // of the frame may be lost.
    engine_.AddFrameHook(engine::FramePhase::Tweens, [] { throw std::runtime_error("tween callback"); });
    engine_.AddFrameHook(engine::FramePhase::Tweens, [&] { ++later; });
    engine_.RunFrame();
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(ref);  // deferred destruction still ran
    EXPECT_EQ(log.count("tween callback"), 1);
}

TEST(EngineTeardown, LastHooksRunAndMayMakeObjectsAndRoutines) {
    // Both variables outlive the engine in the inner block, because its teardown still writes to
    // them.
    rr::test::HookJournal journal;
    bool routineFrameDestroyed = false;
    {
        engine::Engine engine;
        engine.scenes().Register("S", [] {});
        engine.scenes().LoadScene("S");
        GameObject::Create("asleep").SetActive(false);
        auto& probe = GameObject::Create("a").AddComponent<rr::test::HookProbe>("a", &journal);
        // Runs while the engine is being destroyed. The object made here must still go through its
        // whole life, from Awake to OnDestroy.
        probe.actions["OnDestroy"] = [&](rr::test::HookProbe& self) {
            GameObject::Create("made").AddComponent<rr::test::HookProbe>("made", &journal);
            // The routine loops forever, so this destructor runs only when the coroutine frame
            // itself is destroyed. A true flag also proves that the routine had started, as the
            // guard is made in its body.
            struct Guard {
                bool* destroyed;
                ~Guard() { *destroyed = true; }
            };
            self.StartCoroutine([](bool& destroyed) -> engine::Routine {
                Guard guard{&destroyed};
                for (;;) co_await engine::NextFrame{};
            }(routineFrameDestroyed));
        };
        engine.RunFrame();
        journal.clear();
    }
    EXPECT_THAT(journal, ElementsAre("a:OnDisable", "a:OnDestroy", "made:Awake", "made:OnEnable", "made:OnDisable",
                                     "made:OnDestroy"));
    EXPECT_TRUE(routineFrameDestroyed);
}

TEST(EngineCurrent, FallsBackToTheNewestEngineStillAlive) {
    auto first = std::make_unique<engine::Engine>();
    auto second = std::make_unique<engine::Engine>();
    EXPECT_EQ(&engine::Engine::current(), second.get());
    first.reset();  // not the current one: nothing changes
    EXPECT_EQ(&engine::Engine::current(), second.get());
    {
        engine::Engine third;
        EXPECT_EQ(&engine::Engine::current(), &third);
        second->RunFrame();  // a frame makes its engine current for its duration only
        EXPECT_EQ(&engine::Engine::current(), &third);
    }
    // The third engine died with the block, so the newest one left is current again.
    EXPECT_EQ(&engine::Engine::current(), second.get());
    second.reset();
    EXPECT_EQ(engine::Engine::currentOrNull(), nullptr);
}

}  // namespace
