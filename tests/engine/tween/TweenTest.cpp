// Value and transform tweens: when they move, delays, scaled and unscaled time, killing and
// completing (by handle and by target), owners that go away, stale handles and callbacks that kill.

#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Time;
using engine::Transform;
using engine::Tween;
using ::testing::ElementsAre;
namespace tween = engine::tween;

// Plain fields for the tweens to write into, covering float, vec2, vec3 and vec4. The colour
// starts at 1 in every component, unlike the others, so a tween of it can be seen moving
// downwards.
class Host final : public engine::Component {
    RR_COMPONENT(Host)
public:
    float value = 0.0f;
    float other = 0.0f;
    glm::vec2 anchor{0.0f};
    glm::vec3 size{0.0f};
    glm::vec4 colour{1.0f};
};

// In the Update of `startFrame` starts a linear tween of `value` from 0 to 60 over 1 s (one unit a
// frame); notes the value in every Update ("U") and LateUpdate ("L") as "frame:phase=value".
class Sampler final : public engine::Component {
    RR_COMPONENT(Sampler)
public:
    std::uint64_t startFrame = 3;
    float value = 0.0f;
    std::vector<std::string> seen;

protected:
    void Update() override {
        // The test is for equality, so the tween starts once. It starts before the note is taken,
        // so that frame's "U" entry also shows that starting a tween does not move the value at
        // once.
        if (Time::frameCount() == startFrame) tween::To(*this, value, 60.0f, 1.0f).SetEase(Ease::Linear);
        Note("U");
    }
    void LateUpdate() override { Note("L"); }

private:
    // Frames before the start are left out, which keeps the expected list short. Rounding to a
    // whole number hides float error, which is enough because the value moves by one whole unit a
    // frame.
    void Note(const char* phase) {
        if (Time::frameCount() >= startFrame)
            seen.push_back(std::to_string(Time::frameCount()) + ":" + phase + "=" + std::to_string(std::lround(value)));
    }
};

// The fixture puts one Host on one object. `object` must stay declared before `host`, because
// members are initialised in declaration order and the host is added to the object.
class Tweens : public rr::test::EngineTest {
protected:
    Tweens() : object(GameObject::Create("host")), host(object.AddComponent<Host>()) {}

    /// A linear tween of host.value from its value to 60 over 1 s: one unit a frame from 0.
    Tween Linear(float& field, float to = 60.0f, float duration = 1.0f) {
        // Linear easing keeps the expected values simple proportions: 30 frames of a 60 frame
        // tween give half the distance. The default ease would give three quarters of it.
        return tween::To(host, field, to, duration).SetEase(Ease::Linear);
    }

    GameObject& object;
    Host& host;
};

// Started in frame 3's Update, the tween leaves that frame's LateUpdate at 0. In frame 4 Update
// still sees 0 and LateUpdate sees 1, so the step falls between the two phases.
TEST_F(Tweens, StartedInAFrameFirstMoveInTheNextFramesTweenPhaseBeforeLateUpdate) {
    auto& sampler = GameObject::Create("sampler").AddComponent<Sampler>();
    Frames(5);
    EXPECT_THAT(sampler.seen, ElementsAre("3:U=0", "3:L=0", "4:U=0", "4:L=1", "5:U=1", "5:L=2"));
}

TEST_F(Tweens, ReachTheirEndExactlyAfterTheirDurationAndCompleteOnce) {
    int updates = 0;
    std::vector<std::uint64_t> completedIn;
    Tween t = Linear(host.value).OnUpdate([&] { ++updates; }).OnComplete([&] { completedIn.push_back(frame()); });
    tween::To(host, host.other, 60.0f, 1.0f);  // the default ease, OutQuad
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);

    Frames(30);
    EXPECT_NEAR(host.value, 30.0f, 1e-3f);
    // OutQuad at half time gives 1 - (1 - 0.5)^2 = 0.75, and 0.75 of 60 is 45.
    EXPECT_NEAR(host.other, 45.0f, 1e-3f);
    // This makes 59 frames, one short of the full second, so the tween must still be active and
    // must not have completed.
    Frames(29);
    EXPECT_NEAR(host.value, 59.0f, 1e-3f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(completedIn.empty());

    Frames(1);
    // The comparison is exact: the last step has to land on the target itself, not on a sum of
    // steps that is merely close to it.
    EXPECT_EQ(host.value, 60.0f);
    EXPECT_EQ(host.other, 60.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_THAT(completedIn, ElementsAre(60u));
    // The step that finishes the tween calls OnUpdate too, so 60 frames give 60 calls and not 59.
    EXPECT_EQ(updates, 60);

    host.value = 7.0f;  // a finished tween writes no more
    Frames(10);
    EXPECT_EQ(host.value, 7.0f);
    EXPECT_EQ(updates, 60);
    EXPECT_EQ(engine_.tweens().activeCount(), 0u);
}

TEST_F(Tweens, WithoutALengthFinishAtTheirFirstStep) {
    // Zero, negative and NaN durations all have to read back as 0. NaN needs its own round because
    // every ordered comparison with it is false, so a check such as `duration < 0` would let it
    // through.
    for (const float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(duration);
        // The round before left the value at 5, which is also the target. Without the reset, later
        // rounds could not show that the tween wrote anything.
        host.value = 0.0f;
        int completed = 0;
        Tween t = Linear(host.value, 5.0f, duration).OnComplete([&] { ++completed; });
        EXPECT_EQ(t.Duration(), 0.0f);
        Frames(1);
        EXPECT_EQ(host.value, 5.0f);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(Tweens, WaitOutTheirDelayAndReadTheStartValueWhenItEnds) {
    int updates = 0;
    // The delay of 0.25 s is 15 frames and the movement of 0.5 s is 30, so the tween ends at frame
    // 45.
    Linear(host.value, 10.0f, 0.5f).SetDelay(0.25f).OnUpdate([&] { ++updates; });
    Frames(10);
    host.value = 4.0f;  // changed during the delay: the tween starts from here
    // Frame 14 is the last whole frame inside the delay: the value set from outside is untouched
    // and OnUpdate has not been called.
    Frames(4);
    EXPECT_EQ(host.value, 4.0f);
    EXPECT_EQ(updates, 0);
    Frames(16);  // 0.5 s in: half way through the movement
    // Frame 30 is 15 frames into the movement: 4 + (10 - 4) * 0.5 = 7. A start value read when the
    // tween was created would give 5 instead.
    EXPECT_NEAR(host.value, 7.0f, 1e-3f);
    Frames(15);
    EXPECT_EQ(host.value, 10.0f);
}

TEST_F(Tweens, FollowScaledTimeUnlessUnscaled) {
    int scaledUpdates = 0;
    Linear(host.value).OnUpdate([&] { ++scaledUpdates; });
    Linear(host.other).SetUnscaled(true);

    Time::setTimeScale(0.0f);  // the game is paused
    Frames(30);
    EXPECT_EQ(host.value, 0.0f);
    // A paused game gives no OnUpdate calls at all, whereas at half speed below there is still one
    // call a frame.
    EXPECT_EQ(scaledUpdates, 0);
    EXPECT_NEAR(host.other, 30.0f, 1e-3f);

    Time::setTimeScale(0.5f);
    Frames(20);
    // Twenty frames at half speed count as ten, so the scaled tween gains 10 units. The unscaled
    // one gains the full 20, from 30 to 50.
    EXPECT_NEAR(host.value, 10.0f, 1e-3f);
    EXPECT_EQ(scaledUpdates, 20);
    EXPECT_NEAR(host.other, 50.0f, 1e-3f);
}

TEST_F(Tweens, OfVectorsAndColoursMoveEveryComponent) {
    tween::To(host, host.anchor, glm::vec2(10.0f, -20.0f), 1.0f).SetEase(Ease::Linear);
    tween::To(host, host.size, glm::vec3(2.0f, 4.0f, 6.0f), 1.0f).SetEase(Ease::Linear);
    tween::To(host, host.colour, glm::vec4(0.0f, 0.5f, 1.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(host.anchor.x, 5.0f, 1e-4f);
    EXPECT_NEAR(host.anchor.y, -10.0f, 1e-4f);
    EXPECT_NEAR(host.size.y, 2.0f, 1e-4f);
    EXPECT_NEAR(host.size.z, 3.0f, 1e-4f);
    // The colour starts at 1, so half way x is 0.5 on its way to 0 and y is 0.75 on its way to
    // 0.5. Its z starts and ends at 1 and would show no movement, so it is not checked here.
    EXPECT_NEAR(host.colour.x, 0.5f, 1e-4f);
    EXPECT_NEAR(host.colour.y, 0.75f, 1e-4f);
    EXPECT_NEAR(host.colour.w, 0.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(host.colour, glm::vec4(0.0f, 0.5f, 1.0f, 0.0f));
}

// ---- killing and completing a handle ----

struct StopCase {
    const char* name;
    // The test calls this twice: once on the running tween and again 60 frames later on the stale
    // handle, so it must be fit to run on both.
    std::function<void(Tween&)> stop;
    float value;    // right after the stop, 15 frames in
    int updates;    // OnUpdate calls by then
    int completes;  // OnComplete calls, ever
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

// Joins the tween fixture, with its host and helpers, to a StopCase parameter, so each case below
// runs in a fresh fixture.
class Stopping : public Tweens, public ::testing::WithParamInterface<StopCase> {};

TEST_P(Stopping, LeavesTheValueAndRunsTheCallbacksAsAsked) {
    const StopCase& c = GetParam();
    int updates = 0;
    int completes = 0;
    Tween t = Linear(host.value).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    // One unit and one OnUpdate call a frame: both stand at 15 when the stop comes. The expected
    // values of the cases are counted from there.
    Frames(15);
    c.stop(t);
    EXPECT_FALSE(t.IsActive());
    EXPECT_NEAR(host.value, c.value, 1e-3f);
    EXPECT_EQ(updates, c.updates);
    EXPECT_EQ(completes, c.completes);

    // Stopped for good: no more movement, and the stale handle does nothing.
    Frames(60);
    // Repeating the stop, and then completing, must change none of the three numbers. For the Kill
    // case this also shows that a later Complete() does not bring the value to 60.
    c.stop(t);
    t.Complete();
    EXPECT_NEAR(host.value, c.value, 1e-3f);
    EXPECT_EQ(updates, c.updates);
    EXPECT_EQ(completes, c.completes);
}

// Kill leaves the value at 15. Kill(true) and Complete() jump to 60 and make one last OnUpdate
// call, hence 15 + 1 = 16 updates and one completion. Complete(false) also jumps to 60 but calls
// neither callback.
INSTANTIATE_TEST_SUITE_P(Cases, Stopping,
                         ::testing::Values(StopCase{"Kill", [](Tween& t) { t.Kill(); }, 15.0f, 15, 0},
                                           StopCase{"KillCompleting", [](Tween& t) { t.Kill(true); }, 60.0f, 16, 1},
                                           StopCase{"Complete", [](Tween& t) { t.Complete(); }, 60.0f, 16, 1},
                                           StopCase{"CompleteWithoutCallbacks", [](Tween& t) { t.Complete(false); },
                                                    60.0f, 15, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Tweens, NotYetMovedCompleteFromTheirCurrentValue) {
    host.value = 3.0f;
    int completes = 0;
    Tween t = Linear(host.value, 9.0f).SetDelay(5.0f).OnComplete([&] { ++completes; });
    // No frame has run, so the five second delay is still whole. Completing skips it, writes the
    // end value and runs OnComplete within this call.
    t.Complete();
    EXPECT_EQ(host.value, 9.0f);
    EXPECT_EQ(completes, 1);
}

// ---- by target ----

TEST_F(Tweens, ByTargetFindTheTargetsOwnTweensAndSequencesOnly) {
    Host& second = GameObject::Create("second").AddComponent<Host>();
    int completes = 0;
    const auto count = [&] { ++completes; };
    Linear(host.value).OnComplete(count);
    Linear(host.other).OnComplete(count);
    tween::To(second, second.value, 60.0f, 1.0f).SetEase(Ease::Linear).OnComplete(count);
    // SetTarget changes only which target finds the tween: it still writes to a field of `second`,
    // but is now counted among the host's tweens.
    Tween moved = tween::To(second, second.other, 60.0f, 1.0f).SetEase(Ease::Linear).SetTarget(host).OnComplete(count);
    // This tween writes to the host, yet being inside a sequence it cannot be found through the
    // host. Only the sequence's own target, `second`, reaches it.
    Tween nested = tween::To(host, host.size, glm::vec3(1.0f), 1.0f);  // inside a sequence of `second`
    tween::NewSequence().Append(nested).SetTarget(second).OnComplete(count);
    Frames(30);

    // The host's two field tweens and the one moved to it; the transform's tweens target the object.
    EXPECT_EQ(tween::Complete(host, false), 3);
    EXPECT_EQ(host.value, 60.0f);
    EXPECT_EQ(host.other, 60.0f);
    EXPECT_EQ(second.other, 60.0f);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(moved.IsActive());
    EXPECT_TRUE(nested.IsActive());
    // Nothing is left to find for the host, although `nested` is still active and still writes to
    // one of its fields.
    EXPECT_EQ(tween::Kill(host), 0);

    // The second host: its own field tween and the sequence; killing with completion runs callbacks.
    EXPECT_EQ(tween::Kill(second, true), 2);
    EXPECT_EQ(second.value, 60.0f);
    EXPECT_EQ(host.size, glm::vec3(1.0f));
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(nested.IsActive());

    // Tweens made from a transform have the GameObject as their target, not the components on it.
    // Killing by the Host component therefore finds none, and killing by the object finds one.
    Tween move = tween::LocalMove(object.transform(), glm::vec3(1.0f), 1.0f);
    EXPECT_EQ(tween::Kill(host), 0);
    EXPECT_EQ(tween::Kill(object), 1);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(engine_.tweens().activeCount(), 0u);
}

// ---- owners that go away ----

TEST_F(Tweens, StopSilentlyOnceTheirOwnerIsDestroyed) {
    GameObject& doomed = GameObject::Create("doomed");
    Host& doomedHost = doomed.AddComponent<Host>();
    int updates = 0;
    int completes = 0;
    Tween field = tween::To(doomedHost, doomedHost.value, 1.0f, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completes;
    });
    Tween move = tween::Move(doomed.transform(), glm::vec3(5.0f), 1.0f).OnComplete([&] { ++completes; });
    Tween survivor = Linear(host.value);
    Frames(10);
    engine::Destroy(doomed);
    Frames(1);  // the object goes at the end of this frame
    // The count is taken after the frame in which the object goes, so the test does not depend on
    // whether the tween still moved in that frame. From here on it must stay the same.
    const int updatesBefore = updates;

    Frames(1);
    EXPECT_FALSE(field.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(survivor.IsActive());
    EXPECT_EQ(updates, updatesBefore);
    // Completing or killing what is left of them touches nothing (the sanitizer build watches).
    field.Complete();
    move.Kill(true);
    Frames(60);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(host.value, 60.0f);
}

TEST_F(Tweens, LinkedToAnObjectStopWhenItGoes) {
    GameObject& listener = GameObject::Create("listener");
    int completes = 0;
    // The tween writes to the host, which lives on. The link adds a second object whose
    // destruction must also stop it.
    Tween t = Linear(host.value).SetLink(listener).OnComplete([&] { ++completes; });
    Frames(5);
    engine::Destroy(listener);
    // The listener goes at the end of the first of these frames, so the second is the first tween
    // phase without it.
    Frames(2);
    EXPECT_FALSE(t.IsActive());
    // Only the fact of stopping matters, so the value is remembered as found and not compared with
    // a fixed number.
    const float stoppedAt = host.value;
    Frames(60);
    EXPECT_EQ(host.value, stoppedAt);
    EXPECT_EQ(completes, 0);
}

// ---- pooled records and stale handles ----

TEST_F(Tweens, AStaleHandleLeavesTheTweenThatReusedItsSlotAlone) {
    int firstCompletes = 0;
    Tween first = Linear(host.value).OnComplete([&] { ++firstCompletes; });
    // Completing frees the record at once, without a frame in between, so the next tween can take
    // it.
    first.Complete();
    EXPECT_EQ(firstCompletes, 1);

    int secondCompletes = 0;
    Tween second = Linear(host.other).OnComplete([&] { ++secondCompletes; });
    // The rest of the test means something only if the record really was reused, so a second slot
    // ends the test here.
    ASSERT_EQ(engine_.tweens().slotCount(), 1u);  // the same record, a new generation
    EXPECT_NE(first, second);

    first.Kill();
    first.Complete();
    // The setters are chained to show that each one still returns a usable handle when it does
    // nothing. If this callback reached the second tween, its completion would add 100 to
    // `firstCompletes`, which the check below would catch.
    first.SetDelay(5.0f).SetEase(Ease::InBack).SetUnscaled(true).OnComplete([&] { firstCompletes += 100; });
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(first.Duration(), 0.0f);
    EXPECT_TRUE(second.IsActive());
    Frames(30);
    EXPECT_NEAR(host.other, 30.0f, 1e-3f);
    Frames(30);
    EXPECT_EQ(secondCompletes, 1);
    EXPECT_EQ(firstCompletes, 1);

    Tween empty;  // never started: inert too
    empty.Kill(true);
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(Tweens, ReuseTheirRecordsAndLetGoOfTheirCallbacks) {
    // Every callback holds a copy of this pointer, so its use count shows how many callbacks are
    // still stored somewhere.
    auto token = std::make_shared<int>(0);
    for (int round = 0; round < 5; ++round) {
        // A tween of 0.1 s takes 6 frames, so all four are over within the 10 frames of a round.
        // Five rounds give 20 completions but never more than 4 records in use at once.
        for (int i = 0; i < 4; ++i) Linear(host.value, 1.0f, 0.1f).OnComplete([token] { ++*token; });
        Frames(10);
    }
    EXPECT_EQ(*token, 20);
    EXPECT_EQ(engine_.tweens().slotCount(), 4u);
    EXPECT_EQ(token.use_count(), 1);  // finished records hold no captures
}

// ---- callbacks that stop tweens ----

TEST_F(Tweens, KillThemselvesOrEachOtherFromTheirCallbacks) {
    int completes = 0;
    // The handle is declared first and assigned afterwards, because the callback captures it by
    // reference and needs it to refer to the finished tween.
    Tween self;
    self = Linear(host.value)
               .OnUpdate([&] {
                   if (host.value >= 10.0f) self.Kill();
               })
               .OnComplete([&] { ++completes; });

    // `early` moves first each frame; `late` completes it from its OnUpdate and kills `victim`,
    // which comes after it and so never moves in that frame.
    Tween early = Linear(host.other).OnComplete([&] { ++completes; });
    // Only the empty handle is made here, so that `late` can capture it. The tween itself is
    // started after `late`, which is what places it later in the frame.
    Tween victim;
    Tween late = tween::To(host, host.size, glm::vec3(60.0f), 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (host.size.x >= 20.0f) {
            early.Complete();
            victim.Kill();
        }
    });
    victim = tween::To(host, host.anchor, glm::vec2(60.0f), 1.0f).SetEase(Ease::Linear);

    Frames(20);
    EXPECT_FALSE(self.IsActive());
    EXPECT_NEAR(host.value, 10.0f, 1e-3f);
    EXPECT_EQ(host.other, 60.0f);
    EXPECT_EQ(completes, 1);  // early's
    EXPECT_FALSE(victim.IsActive());
    // In frame 20 `late` reaches 20 and kills the victim before its turn, so the victim has made
    // 19 steps of one unit.
    EXPECT_NEAR(host.anchor.x, 19.0f, 1e-3f);
    EXPECT_TRUE(late.IsActive());
    // `late` runs on to its end and keeps calling Complete and Kill on the two finished handles
    // each frame. The completion count must stay at 1.
    Frames(60);
    EXPECT_NEAR(host.value, 10.0f, 1e-3f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(host.size, glm::vec3(60.0f));
}

TEST_F(Tweens, KilledAndReplacedFromTheirOwnCallbackLeaveTheReplacementItsOwn) {
    int oldUpdates = 0;
    int newCompletes = 0;
    Tween old;
    Tween replacement;
    old = Linear(host.value).OnUpdate([&] {
        ++oldUpdates;
        if (host.value < 10.0f) return;
        // The old tween is killed while its own callback is still running, and a new one is
        // started straight after. The new tween may be given the freed record, so the running
        // callback must neither be lost nor carried over.
        old.Kill();
        replacement = Linear(host.other, 30.0f, 0.5f).OnComplete([&] { ++newCompletes; });
    });
    Frames(10);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(replacement.IsActive());
    EXPECT_EQ(host.other, 0.0f);  // it first moves in the next frame
    Frames(30);
    EXPECT_EQ(host.other, 30.0f);
    EXPECT_EQ(newCompletes, 1);
    EXPECT_EQ(oldUpdates, 10);  // the old tween's callback did not pass to its replacement
    EXPECT_NEAR(host.value, 10.0f, 1e-3f);
}

TEST_F(Tweens, CompletedFromTheirOwnCallbacksCompleteOnce) {
    int completes = 0;
    Tween t;
    // Complete() makes a last OnUpdate call of its own, so completing from inside OnUpdate must
    // not go round in circles. The OnComplete callback then tries to finish the tween twice more,
    // by handle and by target.
    t = Linear(host.value).OnUpdate([&] { t.Complete(); }).OnComplete([&] {
        ++completes;
        t.Kill(true);
        tween::Complete(host);  // finds nothing left of it
    });
    Frames(1);
    EXPECT_EQ(host.value, 60.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Tweens, StartedFromACompletionFollowInTheNextFrame) {
    // A pulse: up over 0.1 s, then back down, each started by the completion of the one before.
    std::vector<std::uint64_t> frames;
    // Each half takes 6 frames. The first ends in frame 6 and starts the second there, which first
    // moves in frame 7, from 6 to 5, and ends in frame 12.
    Linear(host.value, 6.0f, 0.1f).OnComplete([&] {
        frames.push_back(frame());
        Linear(host.value, 0.0f, 0.1f).OnComplete([&] { frames.push_back(frame()); });
    });
    Frames(6);
    EXPECT_EQ(host.value, 6.0f);
    Frames(1);
    EXPECT_NEAR(host.value, 5.0f, 1e-3f);
    Frames(5);
    EXPECT_EQ(host.value, 0.0f);
    EXPECT_THAT(frames, ElementsAre(6u, 12u));
}

TEST_F(Tweens, ACallbackThatThrowsIsLoggedAndTheTweensGoOn) {
    engine::LogCapture log;
    int completes = 0;
    Linear(host.value).OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete([&] { ++completes; });
    Linear(host.other).OnComplete([&] { ++completes; });
    Frames(60);
    EXPECT_EQ(host.value, 60.0f);
    EXPECT_EQ(host.other, 60.0f);
    EXPECT_EQ(completes, 2);
    // One message a frame, the last one included: the throwing callback is neither dropped nor
    // allowed to stop the movement, and OnComplete still runs after it.
    EXPECT_EQ(log.count("A tween callback threw: boom"), 60);
}

TEST_F(Tweens, GoWithTheirEngineWithoutRunningCallbacks) {
    bool completed = false;
    auto token = std::make_shared<int>(0);
    {
        engine::Engine other(MakeConfig());
        Host& h = GameObject::Create("elsewhere").AddComponent<Host>();
        tween::To(h, h.value, 1.0f, 1.0f).OnComplete([&completed, token] { completed = true; });
        tween::NewSequence().AppendInterval(1.0f).AppendCallback([&completed, token] { completed = true; });
        // Three frames are far short of one second, so both the tween and the sequence are
        // unfinished when the engine leaves scope.
        other.RunFrames(3);
    }
    EXPECT_FALSE(completed);
    // Both callbacks held a copy of the token. A count of 1 shows that they were destroyed with
    // the engine, and not just left uncalled.
    EXPECT_EQ(token.use_count(), 1);
}

// ---- transforms ----

struct TransformCase {
    const char* name;
    std::function<void(Transform& parent, Transform& child)> pose;  // before the tween starts
    // The returned handle is kept by the test to check that the tween is over after 60 frames.
    std::function<Tween(Transform& child)> start;                   // linear, 1 s
    std::function<glm::vec3(const Transform& child)> read;
    glm::vec3 half;
    glm::vec3 end;
    bool angles;  // compare modulo 360 degrees
    friend void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.name; }
};

class TransformTweens : public Tweens, public ::testing::WithParamInterface<TransformCase> {};

float AngleGap(float a, float b) {
    // The remainder removes whole turns and the minimum takes the shorter way round. For 359 and 1
    // the difference is 358, and the smaller of 358 and 2 is 2.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

void ExpectPose(const glm::vec3& actual, const glm::vec3& expected, bool angles) {
    for (int i = 0; i < 3; ++i) {
        // Adds the index to a failure message, so it shows which of x, y and z was wrong.
        SCOPED_TRACE(i);
        if (angles)
            EXPECT_LT(AngleGap(actual[i], expected[i]), 1e-2f) << actual[i] << " vs " << expected[i];
        else
            EXPECT_NEAR(actual[i], expected[i], 1e-4f);
    }
}

TEST_P(TransformTweens, PassHalfWayAndEndOnTheTarget) {
    const TransformCase& c = GetParam();
    GameObject& parent = GameObject::Create("parent");
    // The child hangs under a parent that a case can move or turn, so local and world values
    // differ. With the parent turned to 90 degrees, a world rotation to 120 passes 105 half way.
    GameObject& child = GameObject::Create("child", &parent.transform());
    c.pose(parent.transform(), child.transform());
    Tween t = c.start(child.transform());
    Frames(30);
    ExpectPose(c.read(child.transform()), c.half, c.angles);
    Frames(30);
    EXPECT_FALSE(t.IsActive());
    ExpectPose(c.read(child.transform()), c.end, c.angles);
}

const auto kNoPose = [](Transform&, Transform&) {};
// With the parent at x = 100, a local move to x = 2 must read 1 half way. A mix-up with world
// space would show up as a large error.
const auto kLocalPosition = [](const Transform& t) { return t.localPosition(); };
// The parent at x = 10 puts the child there in world space, so a move to 12 passes 11. Taking 12
// as a local target would end at 22.
const auto kPosition = [](const Transform& t) { return t.position(); };
const auto kLocalEuler = [](const Transform& t) { return t.localEulerAngles(); };

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TransformTweens, ::testing::Values(
    TransformCase{"LocalMove",
        [](Transform& parent, Transform&) { parent.setPosition({100.0f, 0.0f, 0.0f}); },
        [](Transform& t) { return tween::LocalMove(t, {2.0f, 4.0f, 6.0f}, 1.0f).SetEase(Ease::Linear); },
        kLocalPosition, {1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f}, false},
    TransformCase{"MoveInWorldSpace",
        [](Transform& parent, Transform&) { parent.setPosition({10.0f, 0.0f, 0.0f}); },
        [](Transform& t) { return tween::Move(t, {12.0f, 0.0f, -4.0f}, 1.0f).SetEase(Ease::Linear); },
        kPosition, {11.0f, 0.0f, -2.0f}, {12.0f, 0.0f, -4.0f}, false},
    TransformCase{"LocalMoveZ",
        [](Transform&, Transform& child) { child.setLocalPosition({1.0f, 2.0f, 3.0f}); },
        [](Transform& t) { return tween::LocalMoveZ(t, 13.0f, 1.0f).SetEase(Ease::Linear); },
        kLocalPosition, {1.0f, 2.0f, 8.0f}, {1.0f, 2.0f, 13.0f}, false},
    TransformCase{"ScaleUniformly", kNoPose,
        [](Transform& t) { return tween::Scale(t, 3.0f, 1.0f).SetEase(Ease::Linear); },
        [](const Transform& t) { return t.localScale(); }, glm::vec3(2.0f), glm::vec3(3.0f), false},
    // 350 to 10 degrees turns 20 degrees through 0, not 340 the long way.
    TransformCase{"LocalRotateTheShortWay",
        [](Transform&, Transform& child) { child.setLocalEulerAngles({0.0f, 0.0f, 350.0f}); },
        [](Transform& t) { return tween::LocalRotate(t, {0.0f, 0.0f, 10.0f}, 1.0f).SetEase(Ease::Linear); },
        kLocalEuler, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, true},
    // 20 to 300 degrees turns 80 degrees back through 0.
    TransformCase{"LocalRotateTheShortWayBack",
        [](Transform&, Transform& child) { child.setLocalEulerAngles({0.0f, 20.0f, 0.0f}); },
        [](Transform& t) { return tween::LocalRotate(t, {0.0f, 300.0f, 0.0f}, 1.0f).SetEase(Ease::Linear); },
        kLocalEuler, {0.0f, 340.0f, 0.0f}, {0.0f, 300.0f, 0.0f}, true},
    // A wheel: three and a quarter turns, half of them by half time.
    TransformCase{"LocalRotateBeyond360", kNoPose,
        [](Transform& t) {
            // 1170 is three turns plus 90 degrees. Half of it, 585, compares as 225, while the
            // short way to 90 would pass 45, so the half way check tells the two modes apart.
            return tween::LocalRotate(t, {0.0f, 0.0f, 1170.0f}, 1.0f, engine::RotateMode::Beyond360)
                .SetEase(Ease::Linear);
        },
        kLocalEuler, {0.0f, 0.0f, 585.0f}, {0.0f, 0.0f, 90.0f}, true},
    TransformCase{"RotateInWorldSpace",
        [](Transform& parent, Transform&) { parent.setEulerAngles({0.0f, 90.0f, 0.0f}); },
        [](Transform& t) { return tween::Rotate(t, {0.0f, 120.0f, 0.0f}, 1.0f).SetEase(Ease::Linear); },
        [](const Transform& t) { return t.eulerAngles(); }, {0.0f, 105.0f, 0.0f}, {0.0f, 120.0f, 0.0f}, true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Sets the object's x every frame, as the runner's controller does while a tween lifts it.
class Steer final : public engine::Component {
    RR_COMPONENT(Steer)
protected:
    // Reads the whole position and writes it back with only x changed, so y and z keep what the
    // tweens gave them in the frame before.
    void Update() override {
        glm::vec3 p = transform().position();
        p.x = static_cast<float>(Time::frameCount());
        transform().setPosition(p);
    }
};

TEST_F(Tweens, OnOneAxisLeaveTheOtherAxesToWhoeverMovesThem) {
    GameObject& parent = GameObject::Create("parent");
    // The raised parent makes world y and local y differ: the runner starts at world y 1 with a
    // local y of 0.
    parent.transform().setPosition({0.0f, 1.0f, 0.0f});
    GameObject& runner = GameObject::Create("runner", &parent.transform());
    runner.AddComponent<Steer>();
    tween::MoveY(runner.transform(), 5.0f, 1.0f).SetEase(Ease::Linear);       // world y: 1 to 5
    tween::LocalMoveZ(runner.transform(), 6.0f, 1.0f).SetEase(Ease::Linear);  // local z: 0 to 6
    Frames(30);
    const glm::vec3 p = runner.transform().position();
    // The x value is the frame number set in the same frame's Update. A tween that wrote back a
    // whole remembered position would overwrite it.
    EXPECT_NEAR(p.x, 30.0f, 1e-4f);
    // World y is half way from 1 to 5. The z value can be read in world space because the parent
    // adds nothing on that axis.
    EXPECT_NEAR(p.y, 3.0f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
}

}  // namespace
