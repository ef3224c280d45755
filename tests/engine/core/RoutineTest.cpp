// Timed routines: when they resume, how they nest, and when they stop.

#include "engine/core/Routine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineFrameAllocator.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <coroutine>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::GameObject;
using engine::Routine;
using engine::Time;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using FrameList = std::vector<std::uint64_t>;

// A component with no behaviour of its own, there to start routines and own them.
class Host final : public engine::Component {
    RR_COMPONENT(Host)
};

// Sets its flag when the coroutine frame holding it is destroyed.
struct FrameGuard {
    // Not owned; the flag must outlive the coroutine frame, which writes to it on destruction.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// Waits once on `wait`, noting the frame it started and the frame it resumed in.
template <class Wait>
Routine WaitOnce(Wait wait, FrameList& log) {
    // Runs during StartCoroutine, so the log has one entry before any wait. `log` is a reference
    // and must outlive the routine, while `wait` is a copy kept in the coroutine frame.
    log.push_back(Time::frameCount());
    co_await wait;
    log.push_back(Time::frameCount());
}

class Routines : public rr::test::EngineTest {
protected:
    Routines() : host(&GameObject::Create("host").AddComponent<Host>()) {}
    // Belongs to its GameObject, so it must not be used once a test has destroyed that object.
    Host* host;
};

TEST_F(Routines, RunAtOnceUpToTheFirstWait) {
    std::vector<std::string> steps;
    // State is passed as a parameter, not captured: a coroutine frame keeps its parameters, but
    // captures stay in the lambda object and are lost with it.
    auto routine = [](std::vector<std::string>& s) -> Routine {
        s.push_back("before");
        co_await engine::NextFrame{};
        s.push_back("after");
    };
    const engine::RoutineId id = host->StartCoroutine(routine(steps));
    // Zero stands for "nothing left running"; this routine is waiting, so it gets a real id.
    EXPECT_NE(id, 0u);
    EXPECT_THAT(steps, ElementsAre("before"));
    // count with a component gives that component's routines, and without one those of the whole
    // engine.
    EXPECT_EQ(engine_.routines().count(*host), 1u);
    Frames(1);
    EXPECT_THAT(steps, ElementsAre("before", "after"));
    EXPECT_EQ(engine_.routines().count(), 0u);

    // A routine that never waits is over before StartCoroutine returns.
    auto instant = [](int& n) -> Routine {
        ++n;
        co_return;
    };
    int n = 0;
    EXPECT_EQ(host->StartCoroutine(instant(n)), 0u);
    EXPECT_EQ(n, 1);
}

struct WaitCase {
    const char* name;
    // Called from within an Update, so that the routine starts in a known frame. `flag` is the
    // test's own variable, which a condition may watch while the test changes it.
    std::function<Routine(FrameList&, bool& flag)> make;
    FrameList expected;  // the frame it started in, the frame it resumed in
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class WaitTiming : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitTiming, ResumesInTheExpectedFrameAndNeverInTheOneItWaitedIn) {
    FrameList log;
    bool flag = false;
    // Started from an Update of frame 1 (clock at 0), before that frame's routines are resumed.
    Probe(host->gameObject(), "starter").actions["Update"] = [&](rr::test::HookProbe& self) {
        self.StartCoroutine(GetParam().make(log, flag));
        // Removed so that the routine is started once, not again in each of the 40 frames.
        self.actions.erase("Update");
    };
    for (int i = 0; i < 40; ++i) {
        // Set between frames 4 and 5, so the condition is first seen to hold in frame 5.
        if (Time::frameCount() == 4) flag = true;  // a condition that holds from frame 5 on
        Frames(1);
    }
    EXPECT_THAT(log, ElementsAreArray(GetParam().expected));
}

// The expected frames follow from steps of 1/60 s: a wait begun in frame 1 at time 0 has had 30
// steps, or 0.5 s, by frame 31. Waits that are already over when they begin, such as zero seconds
// or a true condition, still resume in frame 2. An awaitable the engine does not know, here
// suspend_always, acts like NextFrame.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitTiming,
    ::testing::Values(
        WaitCase{"NextFrame", [](FrameList& l, bool&) { return WaitOnce(engine::NextFrame{}, l); }, {1, 2}},
        WaitCase{"HalfASecond", [](FrameList& l, bool&) { return WaitOnce(engine::WaitForSeconds{0.5f}, l); }, {1, 31}},
        WaitCase{"ZeroSeconds", [](FrameList& l, bool&) { return WaitOnce(engine::WaitForSeconds{0.0f}, l); }, {1, 2}},
        WaitCase{"HalfARealSecond",
                 [](FrameList& l, bool&) { return WaitOnce(engine::WaitForSecondsRealtime{0.5f}, l); },
                 {1, 31}},
        WaitCase{"UntilAlreadyTrue",
                 [](FrameList& l, bool&) { return WaitOnce(engine::WaitUntil{[] { return true; }}, l); },
                 {1, 2}},
        WaitCase{"UntilFlagSet",
                 [](FrameList& l, bool& flag) { return WaitOnce(engine::WaitUntil{[&flag] { return flag; }}, l); },
                 {1, 5}},
        WaitCase{"ForeignAwaitable", [](FrameList& l, bool&) { return WaitOnce(std::suspend_always{}, l); }, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, WaitObjectMadeOnceCanBeReusedEveryLoop) {
    FrameList ticks;
    auto blink = [](FrameList& t) -> Routine {
        // Each co_await must measure 0.1 s afresh from that moment. If the object kept its first
        // deadline, every later wait would already be over.
        engine::WaitForSeconds wait{0.1f};
        for (;;) {
            t.push_back(Time::frameCount());
            co_await wait;
        }
    };
    Frames(1);
    host->StartCoroutine(blink(ticks));
    Frames(30);
    // 0.1 s is six steps of 1/60 s, hence a tick every sixth frame; 30 frames after frame 1 end at
    // frame 31.
    EXPECT_THAT(ticks, ElementsAre(1, 7, 13, 19, 25, 31));
    host->StopAllCoroutines();  // before `ticks` goes
}

TEST_F(Routines, TimeScaleZeroHoldsScaledWaitsOnly) {
    FrameList scaled, real, until;
    Frames(1);
    host->StartCoroutine(WaitOnce(engine::WaitForSeconds{0.1f}, scaled));
    host->StartCoroutine(WaitOnce(engine::WaitForSecondsRealtime{0.1f}, real));
    host->StartCoroutine(WaitOnce(engine::WaitUntil{[] { return Time::frameCount() >= 4; }}, until));
    // Takes hold before frame 2, so the scaled wait still has its whole 0.1 s to go when the clock
    // starts again.
    Time::setTimeScale(0.0f);
    Frames(20);
    // Only the starting entry is there: after 20 frames the scaled wait has not moved on.
    EXPECT_EQ(scaled.size(), 1u);
    EXPECT_THAT(real, ElementsAre(1, 7));
    EXPECT_THAT(until, ElementsAre(1, 4));
    Time::setTimeScale(1.0f);
    Frames(7);
    // The clock stood still up to frame 21; six steps from there, frames 22 to 27, make up the 0.1
    // s.
    EXPECT_THAT(scaled, ElementsAre(1, 27));  // 0.1 s of game time after the clock went on again
}

TEST_F(Routines, AwaitingAnotherRoutineRunsItToItsEndInPlace) {
    std::vector<std::string> steps;
    struct Parts {
        static Routine Inner(std::vector<std::string>& s, int n) {
            s.push_back("inner start " + std::to_string(n) + " @" + std::to_string(Time::frameCount()));
            co_await engine::NextFrame{};
            s.push_back("inner end " + std::to_string(n) + " @" + std::to_string(Time::frameCount()));
        }
        static Routine Outer(std::vector<std::string>& s) {
            s.push_back("outer start @" + std::to_string(Time::frameCount()));
            // The inner routine starts as soon as it is awaited, without losing a frame, and the
            // outer one goes on in the frame where the inner one ends.
            co_await Inner(s, 1);
            co_await Inner(s, 2);
            s.push_back("outer end @" + std::to_string(Time::frameCount()));
        }
    };
    Frames(1);
    host->StartCoroutine(Parts::Outer(steps));
    Frames(3);
    // Two inner waits cost two frames in all: the first inner routine ends and the second starts
    // in frame 2, and the second ends together with the outer one in frame 3.
    EXPECT_THAT(steps, ElementsAre("outer start @1", "inner start 1 @1", "inner end 1 @2", "inner start 2 @2",
                                   "inner end 2 @3", "outer end @3"));
    EXPECT_EQ(engine_.routines().count(), 0u);
}

TEST_F(Routines, StopWhenTheObjectIsDeactivatedNotWhenTheComponentIsDisabled) {
    GameObject& parent = GameObject::Create("parent");
    // The object is deactivated through its parent, so its own active setting is never touched and
    // the stop must follow the state of the whole hierarchy.
    host->transform().SetParent(&parent.transform());
    int ticks = 0;
    bool frameDestroyed = false;
    auto counter = [](int& n, bool& destroyed) -> Routine {
        FrameGuard guard{&destroyed};
        for (;;) {
            ++n;
            co_await engine::NextFrame{};
        }
    };
    host->StartCoroutine(counter(ticks, frameDestroyed));
    host->setEnabled(false);
    Frames(3);
    // One count at the start and one in each of three frames: disabling the component did not hold
    // the routine up.
    EXPECT_EQ(ticks, 4);
    parent.SetActive(false);
    // Checked with no frame in between: SetActive itself destroys the coroutine frame, so locals
    // are released at once.
    EXPECT_TRUE(frameDestroyed);
    parent.SetActive(true);
    Frames(3);
    // Activating the object again does not bring back a stopped routine.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(engine_.routines().count(), 0u);
}

TEST_F(Routines, StopWhenTheObjectOrTheComponentIsDestroyed) {
    GameObject& other = GameObject::Create("other");
    Host& second = other.AddComponent<Host>();
    Host& kept = other.AddComponent<Host>();
    bool hostFrameGone = false, secondFrameGone = false, keptFrameGone = false;
    auto forever = [](bool& gone) -> Routine {
        FrameGuard guard{&gone};
        for (;;) co_await engine::NextFrame{};
    };
    host->StartCoroutine(forever(hostFrameGone));
    second.StartCoroutine(forever(secondFrameGone));
    kept.StartCoroutine(forever(keptFrameGone));
    engine::Destroy(host->gameObject());
    // Removes this component alone; `kept` sits on the same object and its routine must go on.
    engine::Destroy(second);
    Frames(1);
    EXPECT_TRUE(hostFrameGone);
    EXPECT_TRUE(secondFrameGone);
    EXPECT_FALSE(keptFrameGone);
    // Of three routines, the destroyed object's and the destroyed component's are gone, which
    // leaves one.
    EXPECT_EQ(engine_.routines().count(), 1u);
    engine::Destroy(other);
    Frames(1);
    EXPECT_TRUE(keptFrameGone);
}

TEST_F(Routines, RoutineMayStopItselfOrEndItsOwnObject) {
    struct Body {
        // `id` is a reference because its value is known only when StartCoroutine returns. The
        // body reads it after its first wait, by which time the caller has stored it.
        static Routine StopSelf(Host& h, engine::RoutineId& id, std::vector<std::string>& s) {
            co_await engine::NextFrame{};
            // A routine that is executing cannot have its frame destroyed under it, so stopping
            // itself takes effect at its next wait and the line below still runs.
            h.StopCoroutine(id);
            s.push_back("ran on to the next wait");
            co_await engine::NextFrame{};
            s.push_back("never");
        }
        static Routine Deactivate(Host& h, std::vector<std::string>& s) {
            co_await engine::NextFrame{};
            // As with stopping itself, the body runs on to its next wait before it is dropped.
            h.gameObject().SetActive(false);
            s.push_back("deactivated");
            co_await engine::NextFrame{};
            s.push_back("never");
        }
        static Routine DestroyOwn(Host& h, std::vector<std::string>& s) {
            co_await engine::NextFrame{};
            engine::Destroy(h.gameObject());
            co_await engine::NextFrame{};
            s.push_back("never");
        }
        static Routine StopAll(Host& h, std::vector<std::string>& s) {
            h.StopAllCoroutines();
            s.push_back("stopped all");
            co_await engine::NextFrame{};
            s.push_back("never");
        }
    };
    std::vector<std::string> steps;
    engine::RoutineId id = 0;
    id = host->StartCoroutine(Body::StopSelf(*host, id, steps));
    Host& second = GameObject::Create("second").AddComponent<Host>();
    second.StartCoroutine(Body::Deactivate(second, steps));
    Host& third = GameObject::Create("third").AddComponent<Host>();
    // A Ref reads as false once its object is destroyed, which allows the check below without
    // touching the dead object.
    engine::Ref<GameObject> thirdObject = third.gameObject();
    third.StartCoroutine(Body::DestroyOwn(third, steps));
    Host& fourth = GameObject::Create("fourth").AddComponent<Host>();
    // StopAllCoroutines is called here while StartCoroutine is still running the body, so the
    // routine must already be known to its component. It is dropped at its first wait, and the
    // result is 0 as nothing is left running.
    EXPECT_EQ(fourth.StartCoroutine(Body::StopAll(fourth, steps)), 0u);
    Frames(4);
    // "stopped all" comes first because it runs inside StartCoroutine; the other two resume in
    // frame 1, in the order they were started.
    EXPECT_THAT(steps, ElementsAre("stopped all", "ran on to the next wait", "deactivated"));
    EXPECT_FALSE(thirdObject);
    EXPECT_EQ(engine_.routines().count(), 0u);
}

TEST_F(Routines, StopCoroutineEndsOnlyTheOneWithThatId) {
    int a = 0, b = 0;
    auto count = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await engine::NextFrame{};
        }
    };
    const engine::RoutineId first = host->StartCoroutine(count(a));
    const engine::RoutineId second = host->StartCoroutine(count(b));
    EXPECT_NE(first, second);
    Frames(2);
    host->StopCoroutine(first);
    host->StopCoroutine(first);  // twice: harmless
    Frames(2);
    // One count at the start plus two frames make 3, and the stop freezes it there; `b` gets two
    // more frames and reaches 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host->StopAllCoroutines();
    Frames(1);
    EXPECT_EQ(b, 5);
}

TEST_F(Routines, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    engine::LogCapture log;
    std::vector<std::string> steps;
    struct Body {
        static Routine Throwing(std::vector<std::string>& s) {
            co_await engine::NextFrame{};
            s.push_back("inner throws");
            throw std::runtime_error("boom");
        }
        static Routine Outer(std::vector<std::string>& s) {
            // The exception passes from the inner routine through this co_await. Nothing catches
            // it here, so the outer routine ends as well and "never" is not reached.
            co_await Throwing(s);
            s.push_back("never");
        }
        static Routine Steady(std::vector<std::string>& s) {
            for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
            s.push_back("steady done");
        }
    };
    host->StartCoroutine(Body::Outer(steps));
    host->StartCoroutine(Body::Steady(steps));
    Frames(4);
    EXPECT_THAT(steps, ElementsAre("inner throws", "steady done"));
    // One entry, although the exception passed through two nested routines.
    EXPECT_EQ(log.count("boom"), 1);
    EXPECT_EQ(engine_.routines().count(), 0u);
}

TEST_F(Routines, ThrowingConditionIsLoggedAndEndsTheRoutine) {
    engine::LogCapture log;
    FrameList frames;
    host->StartCoroutine(
        WaitOnce(engine::WaitUntil{[]() -> bool { throw std::logic_error("bad condition"); }}, frames));
    Frames(3);
    // Only the starting frame is noted: the exception ends the routine inside its wait, before the
    // line after it.
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(log.count("bad condition"), 1);
    EXPECT_EQ(engine_.routines().count(), 0u);
}

TEST_F(Routines, CannotStartOnAnInactiveObject) {
    engine::LogCapture log;
    host->gameObject().SetActive(false);
    int n = 0;
    auto body = [](int& count) -> Routine {
        ++count;
        co_await engine::NextFrame{};
    };
    EXPECT_EQ(host->StartCoroutine(body(n)), 0u);
    // Calling body(n) only makes the coroutine; its code first runs in StartCoroutine, which
    // refuses here, so `n` stays 0.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
}

TEST_F(Routines, RoutineStartedFromARoutineWaitsForTheNextTick) {
    FrameList inner;
    // The captured `this` is read through the lambda object after a wait, so `outer` must outlive
    // the routine; it does, being a local of the test.
    auto outer = [this](FrameList& log) -> Routine {
        co_await engine::NextFrame{};
        host->StartCoroutine(WaitOnce(engine::NextFrame{}, log));
    };
    host->StartCoroutine(outer(inner));
    Frames(3);
    // The outer routine resumes in frame 1 and starts the inner one during that same pass. The new
    // routine must not be resumed by the pass still under way, so its wait ends in frame 2.
    EXPECT_THAT(inner, ElementsAre(1, 2));
}

// Frames and scheduler entries are recycled: what a reused one must not carry over.

// Notes the address of the frame awaiting it, without suspending.
struct NoteFrame {
    void** where;
    // Must be false, or await_suspend would be skipped and no address noted.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> h) const noexcept {
        *where = h.address();
        // Returning false resumes the coroutine at once, so the noting costs no frame.
        return false;
    }
    void await_resume() const noexcept {}
};

// The tests compare these counts before and after, since the lists may already hold blocks from
// earlier routines.
std::size_t CachedFrames() { return engine::RoutineFrameAllocator::stats().cachedBlocks; }
std::size_t FramesFromHeap() { return engine::RoutineFrameAllocator::stats().blocksFromHeap; }

TEST_F(Routines, FrameOfAnEndedRoutineIsTakenByTheNext) {
    auto noted = [](void*& where) -> Routine {
        co_await NoteFrame{&where};
        co_await engine::NextFrame{};
    };
    void* first = nullptr;
    void* second = nullptr;
    host->StartCoroutine(noted(first));
    Frames(1);
    ASSERT_EQ(engine_.routines().count(), 0u);
    const std::size_t cachedBefore = CachedFrames();
    const std::size_t heapBefore = FramesFromHeap();
    host->StartCoroutine(noted(second));
    EXPECT_NE(first, nullptr);
    // The same coroutine needs the same size of frame, and the block freed last is handed out
    // first, so the address repeats.
    EXPECT_EQ(second, first);
    // One block left the lists and none came from the heap, so the frame was truly recycled.
    EXPECT_EQ(CachedFrames(), cachedBefore - 1);
    EXPECT_EQ(FramesFromHeap(), heapBefore);
    Frames(1);
}

struct NestedEnding {
    const char* name;
    bool innerThrows;
    // Gets the id of the outer routine; endings that come about by themselves do nothing here.
    std::function<void(Host&, engine::RoutineId)> end;  // called while the inner routine waits
    friend void PrintTo(const NestedEnding& c, std::ostream* os) { *os << c.name; }
};

class NestedFrames : public Routines, public ::testing::WithParamInterface<NestedEnding> {
protected:
    struct Body {
        // Big enough for a size class of its own.
        static Routine Inner(bool& fail, std::vector<std::string>& s) {
            std::array<char, 600> scratch{};
            // Written before the wait and read after it, so the array has to be kept in the
            // coroutine frame and makes that frame large.
            scratch[599] = 'i';
            co_await engine::NextFrame{};
            // `fail` is a reference read on resuming, so the test can still choose the ending
            // after the routine has started.
            if (fail) throw std::runtime_error("inner failed");
            s.push_back(std::string("inner ") + scratch[599]);
        }
        static Routine Outer(bool& fail, std::vector<std::string>& s) {
            co_await Inner(fail, s);
            co_await engine::NextFrame{};
            s.push_back("outer");
        }
    };
};

TEST_P(NestedFrames, EveryFrameGoesBackToTheListsHoweverTheRoutineEnds) {
    engine::LogCapture log;
    std::vector<std::string> steps;
    bool fail = false;
    host->StartCoroutine(Body::Outer(fail, steps));  // warms both size classes
    // The first frame ends the inner routine and the second the outer one, so both blocks are on
    // the lists before anything is counted.
    Frames(2);
    ASSERT_THAT(steps, ElementsAre("inner i", "outer"));
    steps.clear();

    const std::size_t cachedBefore = CachedFrames();
    const std::size_t heapBefore = FramesFromHeap();
    const engine::RoutineId id = host->StartCoroutine(Body::Outer(fail, steps));
    EXPECT_EQ(CachedFrames(), cachedBefore - 2);  // outer and inner, both from the lists
    // Set while the inner routine waits; it sees the value when it resumes in the next frame.
    fail = GetParam().innerThrows;
    GetParam().end(*host, id);
    Frames(3);
    EXPECT_EQ(engine_.routines().count(), 0u);
    // The two blocks taken at the start are both back. A frame lost by any ending would leave the
    // count short.
    EXPECT_EQ(CachedFrames(), cachedBefore);
    EXPECT_EQ(FramesFromHeap(), heapBefore);
}

// Two of the endings come from inside, by returning or throwing, and two from outside while both
// frames are suspended. The last one destroys only the component, not its object.
INSTANTIATE_TEST_SUITE_P(
    Endings, NestedFrames,
    ::testing::Values(NestedEnding{"RunsToItsEnd", false, [](Host&, engine::RoutineId) {}},
                      NestedEnding{"InnerThrows", true, [](Host&, engine::RoutineId) {}},
                      NestedEnding{"StoppedById", false, [](Host& h, engine::RoutineId id) { h.StopCoroutine(id); }},
                      NestedEnding{"OwnerDestroyed", false, [](Host& h, engine::RoutineId) { engine::Destroy(h); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Each way of ending leaves an entry behind that the next routine takes; the next one, nested
// and waiting twice, must run to its end, and the old id must not reach it.
TEST_F(Routines, ReusedEntryStartsClean) {
    // Takes the error that the throwing ender logs, and keeps it off the console.
    engine::LogCapture log;
    struct Enders {
        static Routine Completes() { co_await engine::NextFrame{}; }
        static Routine Throws() {
            co_await engine::NextFrame{};
            throw std::runtime_error("ender threw");
        }
        static Routine StopsItself(Host& h, engine::RoutineId& id) {
            co_await engine::NextFrame{};
            h.StopCoroutine(id);
            co_await engine::NextFrame{};
        }
        static Routine Forever() {
            for (;;) co_await engine::NextFrame{};
        }
        static Routine Inner(std::vector<std::string>& s) {
            co_await engine::NextFrame{};
            s.push_back("inner");
        }
        static Routine Fresh(std::vector<std::string>& s) {
            co_await Inner(s);
            co_await engine::NextFrame{};
            s.push_back("outer");
        }
    };
    // Each entry starts a routine and returns its id. The reference parameter matters only to the
    // one that stops itself, which needs a variable that outlives the call to find its own id in.
    const std::vector<std::pair<const char*, std::function<engine::RoutineId(engine::RoutineId&)>>> endings = {
        {"completed", [&](engine::RoutineId&) { return host->StartCoroutine(Enders::Completes()); }},
        {"threw", [&](engine::RoutineId&) { return host->StartCoroutine(Enders::Throws()); }},
        {"stopped itself",
         [&](engine::RoutineId& id) { return id = host->StartCoroutine(Enders::StopsItself(*host, id)); }},
        {"stopped by id",
         [&](engine::RoutineId&) {
             // Stopped with no frame in between, while the routine is still in its first wait.
             const engine::RoutineId id = host->StartCoroutine(Enders::Forever());
             host->StopCoroutine(id);
             return id;
         }},
    };
    for (const auto& [name, start] : endings) {
        SCOPED_TRACE(name);
        // Declared outside the call because the routine that stops itself still reads it during
        // the frames below.
        engine::RoutineId selfId = 0;
        const engine::RoutineId old = start(selfId);
        Frames(2);
        ASSERT_EQ(engine_.routines().count(), 0u);

        std::vector<std::string> steps;
        const engine::RoutineId fresh = host->StartCoroutine(Enders::Fresh(steps));
        // The ids must differ even when the new routine takes over the old one's entry, otherwise
        // a stale id would stop the wrong routine.
        EXPECT_NE(fresh, old);
        // The old id is tried while the inner routine waits, and again a frame later while the
        // outer one does.
        host->StopCoroutine(old);
        Frames(1);
        host->StopCoroutine(old);
        Frames(2);
        // Both steps are there, so neither stale stop reached the new routine and nothing of the
        // old ending, such as a stop or an exception, was carried over.
        EXPECT_THAT(steps, ElementsAre("inner", "outer"));
        EXPECT_EQ(engine_.routines().count(), 0u);
    }
}

}  // namespace
