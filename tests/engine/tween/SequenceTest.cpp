// Sequences: the timeline of inserted and appended tweens, intervals and callbacks; completing and
// killing a whole sequence; building errors; and pooled records reused across many sequences.

#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Sequence;
using engine::Time;
using engine::Tween;
using ::testing::ElementsAre;
namespace tween = engine::tween;

class Host final : public engine::Component {
    RR_COMPONENT(Host)
public:
    float progress = 0.0f;
    float strongAlpha = 1.0f;
    float weakAlpha = 1.0f;
};

class Sequences : public rr::test::EngineTest {
protected:
    Sequences() : object(GameObject::Create("host")), host(object.AddComponent<Host>()) {}

    Tween Linear(float& field, float to, float duration) {
        return tween::To(host, field, to, duration).SetEase(Ease::Linear);
    }
    /// Notes "name@frame" when called.
    std::function<void()> Note(const char* name) {
        return [this, name] { journal.push_back(std::string(name) + "@" + std::to_string(frame())); };
    }

    // The shockwave: progress over 1 s from 0; both alphas fade from 0.3 s over 1 s; then 0.1 s of
    // pause; then the end callback. Whole length 1.4 s.
    Sequence Shockwave() {
        return tween::NewSequence()
            .Insert(0.0f, Linear(host.progress, 1.0f, 1.0f).OnComplete(Note("progress")))
            .Insert(0.3f, Linear(host.strongAlpha, 0.0f, 1.0f).OnComplete(Note("strong")))
            .Insert(0.3f, Linear(host.weakAlpha, 0.0f, 1.0f))
            .AppendInterval(0.1f)
            .AppendCallback(Note("end"))
            .OnComplete(Note("sequence"));
    }

    GameObject& object;
    Host& host;
    std::vector<std::string> journal;
};

TEST_F(Sequences, RunInsertedTweensAtTheirTimesAndTheAppendedCallbackAtTheEnd) {
    Sequence s = Shockwave();
    EXPECT_FLOAT_EQ(s.Duration(), 1.4f);
    Frames(12);
    host.strongAlpha = 0.8f;  // the inserted fades read their start when they reach 0.3 s
    Frames(6);                // 0.3 s
    EXPECT_NEAR(host.progress, 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(host.strongAlpha, 0.8f);
    Frames(30);  // 0.8 s
    EXPECT_NEAR(host.progress, 0.8f, 1e-4f);
    EXPECT_NEAR(host.strongAlpha, 0.4f, 1e-4f);
    EXPECT_NEAR(host.weakAlpha, 0.5f, 1e-4f);
    Frames(35);  // 1.383 s: the fades are over, the pause is not
    EXPECT_EQ(host.progress, 1.0f);
    EXPECT_EQ(host.strongAlpha, 0.0f);
    EXPECT_EQ(host.weakAlpha, 0.0f);
    EXPECT_TRUE(s.IsActive());
    Frames(1);  // 1.4 s
    EXPECT_FALSE(s.IsActive());
    EXPECT_THAT(journal, ElementsAre("progress@60", "strong@78", "end@84", "sequence@84"));
    Frames(30);
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(Sequences, AppendedTweensStartWhereTheOnesBeforeThemLeftOff) {
    Sequence s = tween::NewSequence()
                     .Append(tween::LocalMoveX(object.transform(), 4.0f, 0.5f).SetEase(Ease::Linear))
                     .Append(tween::LocalMoveX(object.transform(), 0.0f, 0.5f).SetEase(Ease::Linear))
                     .Append(tween::LocalMoveX(object.transform(), 2.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Frames(15);
    EXPECT_NEAR(object.transform().localPosition().x, 2.0f, 1e-4f);
    Frames(30);  // 0.75 s: the second one is half way back from 4
    EXPECT_NEAR(object.transform().localPosition().x, 2.0f, 1e-4f);
    Frames(30);  // 1.25 s: in the third one's delay
    EXPECT_NEAR(object.transform().localPosition().x, 0.0f, 1e-4f);
    Frames(30);  // 1.75 s
    EXPECT_NEAR(object.transform().localPosition().x, 1.0f, 1e-4f);
    Frames(15);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(object.transform().localPosition().x, 2.0f);
}

TEST_F(Sequences, CallCallbacksOnceInTheFrameTheirTimeIsReached) {
    Sequence s = tween::NewSequence()
                     .InsertCallback(0.5f, Note("half"))
                     .InsertCallback(0.0f, Note("start"))
                     .AppendInterval(0.5f)  // after the callback at 0.5 s
                     .InsertCallback(0.25f, Note("quarter"))
                     .AppendCallback(Note("end"))
                     .SetDelay(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Frames(120);
    // After the sequence's own delay of 30 frames.
    EXPECT_THAT(journal, ElementsAre("start@30", "quarter@45", "half@60", "end@90"));
}

TEST_F(Sequences, NestInsideOtherSequences) {
    Sequence inner = tween::NewSequence()
                         .AppendCallback(Note("inner start"))
                         .Append(Linear(host.progress, 1.0f, 0.5f))
                         .AppendCallback(Note("inner end"));
    Sequence outer = tween::NewSequence().AppendInterval(0.25f).Append(inner).AppendCallback(Note("outer end"));
    EXPECT_FLOAT_EQ(outer.Duration(), 0.75f);
    Frames(30);
    EXPECT_NEAR(host.progress, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_THAT(journal, ElementsAre("inner start@15", "inner end@45", "outer end@45"));
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(Sequences, UnscaledKeepGoingWhileTheGameIsPaused) {
    Sequence s = tween::NewSequence().Append(Linear(host.progress, 1.0f, 0.5f)).SetUnscaled(true);
    Time::setTimeScale(0.0f);
    Frames(15);
    EXPECT_NEAR(host.progress, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_FALSE(s.IsActive());
}

// ---- completing and killing a sequence ----

TEST_F(Sequences, CompletedWithoutCallbacksEndEveryValueAndCallNothing) {
    // The shockwave handed back to its pool early: it ends at once, and its last step (which would
    // give it back a second time) does not run.
    Sequence s = Shockwave();
    Frames(10);
    s.Complete(false);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(host.progress, 1.0f);
    EXPECT_EQ(host.strongAlpha, 0.0f);  // never reached, ended all the same
    EXPECT_EQ(host.weakAlpha, 0.0f);
    Frames(100);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Sequences, CompletedWithCallbacksRunEachOnceInTimelineOrder) {
    Sequence s = Shockwave();
    Frames(70);  // the progress tween is over already
    ASSERT_THAT(journal, ElementsAre("progress@60"));
    s.Complete();
    EXPECT_THAT(journal, ElementsAre("progress@60", "strong@70", "end@70", "sequence@70"));
    EXPECT_EQ(host.weakAlpha, 0.0f);
    Frames(30);
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(Sequences, KilledStopEveryTweenWhereItIs) {
    int updates = 0;
    Tween inside = Linear(host.progress, 1.0f, 1.0f).OnUpdate([&] { ++updates; });
    Sequence s = tween::NewSequence().Append(inside).AppendCallback(Note("end")).OnComplete(Note("sequence"));
    Frames(30);
    s.Kill();
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(inside.IsActive());
    Frames(60);
    EXPECT_NEAR(host.progress, 0.5f, 1e-4f);
    EXPECT_EQ(updates, 30);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Sequences, TweensInsideAreDrivenByTheSequenceOnly) {
    engine::LogCapture log;
    Tween inside = Linear(host.progress, 1.0f, 1.0f);
    Sequence s = tween::NewSequence().Append(inside);
    inside.Kill();
    inside.Complete();
    inside.SetDelay(1.0f);
    EXPECT_EQ(log.count("belongs to a sequence"), 2);
    EXPECT_EQ(log.count("SetDelay"), 1);
    Frames(60);
    EXPECT_EQ(host.progress, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, KilledFromInsideTheirOwnCallbacksStopThere) {
    Sequence s;
    s = tween::NewSequence()
            .Append(Linear(host.progress, 1.0f, 0.5f).OnComplete([&] { s.Kill(); }))
            .AppendCallback(Note("after"))
            .Append(Linear(host.strongAlpha, 0.0f, 0.5f));
    Sequence completing;
    completing = tween::NewSequence()
                     .InsertCallback(0.1f, [&] { completing.Complete(); })
                     .Append(Linear(host.weakAlpha, 0.0f, 1.0f))
                     .OnComplete(Note("completed"));
    Frames(60);
    EXPECT_EQ(host.progress, 1.0f);
    EXPECT_EQ(host.strongAlpha, 1.0f);
    EXPECT_EQ(host.weakAlpha, 0.0f);
    EXPECT_THAT(journal, ElementsAre("completed@6"));
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(completing.IsActive());
}

TEST_F(Sequences, GoOnWhenAnOwnerOfOneOfTheirTweensIsDestroyed) {
    GameObject& doomed = GameObject::Create("doomed");
    Host& doomedHost = doomed.AddComponent<Host>();
    Sequence s = tween::NewSequence()
                     .Insert(0.0f, tween::To(doomedHost, doomedHost.progress, 1.0f, 1.0f).OnComplete(Note("doomed")))
                     .Insert(0.0f, Linear(host.progress, 1.0f, 1.0f))
                     .AppendCallback(Note("end"));
    Frames(10);
    engine::Destroy(doomed);
    Frames(50);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(host.progress, 1.0f);
    EXPECT_THAT(journal, ElementsAre("end@60"));
}

// ---- building ----

TEST_F(Sequences, RefuseChildrenTheyCannotDriveAndLeaveThemRunning) {
    engine::LogCapture log;
    Tween moving = Linear(host.progress, 1.0f, 1.0f);
    Frames(1);  // `moving` has moved: it stays on its own
    Tween nested = Linear(host.strongAlpha, 0.0f, 1.0f);
    Sequence first = tween::NewSequence().Append(nested);
    Sequence s = tween::NewSequence();
    s.Append(moving).Append(nested).Append(s).Insert(-1.0f, Linear(host.weakAlpha, 0.0f, 1.0f));
    s.AppendInterval(-2.0f).InsertCallback(-0.5f, Note("never"));
    EXPECT_EQ(log.count("has started moving already"), 1);
    EXPECT_EQ(log.count("in a sequence already"), 1);
    EXPECT_EQ(log.count("cannot contain itself"), 1);
    EXPECT_EQ(log.count("Sequence.Insert: the time must be 0 seconds or more"), 1);
    EXPECT_EQ(log.count("interval must be 0 seconds or more"), 1);
    EXPECT_EQ(log.count("Sequence.InsertCallback: the time must be 0 seconds or more"), 1);
    EXPECT_EQ(s.Duration(), 0.0f);
    EXPECT_FLOAT_EQ(first.Duration(), 1.0f);

    // Everything refused runs by itself; the tween refused with a bad time is no one's child.
    Frames(60);
    EXPECT_EQ(host.progress, 1.0f);
    EXPECT_EQ(host.strongAlpha, 0.0f);
    EXPECT_EQ(host.weakAlpha, 0.0f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Sequences, AreBuiltBeforeTheyFirstMove) {
    engine::LogCapture log;
    Sequence s = tween::NewSequence().AppendInterval(1.0f);
    Frames(1);
    s.AppendCallback(Note("late")).AppendInterval(1.0f);
    Tween late = Linear(host.progress, 1.0f, 0.5f);
    s.Append(late);
    EXPECT_EQ(log.count("a sequence is built before it first moves"), 3);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Frames(60);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(host.progress, 1.0f);  // the refused tween ran by itself
}

TEST_F(Sequences, ReuseTheirRecordsAndTimelines) {
    // Every round: a shockwave and a pulse; each round ends before the next one starts.
    for (int round = 0; round < 6; ++round) {
        Shockwave();
        tween::NewSequence()
            .Append(tween::Scale(object.transform(), 1.1f, 0.075f))
            .Append(tween::Scale(object.transform(), 1.0f, 0.075f));
        Frames(90);
        EXPECT_EQ(engine_.tweens().activeCount(), 0u);
    }
    EXPECT_EQ(engine_.tweens().slotCount(), 7u);  // 2 sequences and 5 tweens at once, no more
    EXPECT_EQ(journal.size(), 6u * 4u);
}

}  // namespace
