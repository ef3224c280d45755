// The runner's dance on the platforms: approach smoothing and landing, snapping while on a
// platform, take-off, hitting notes, the rise and fall along linked notes, straightening when it
// leaves a platform sideways, and the particle effects with their pools.

#include "tests/game/player/PlayerDanceRig.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using rr::NoteData;
using rr::PlatformType;
using rr::TriggerType;
using State = rr::PlayerDance::PlatformState;

// Checks how the runner's height, tilt, clip and effects answer to trigger events. Each test
// builds platforms from notes, passes the events straight to the dance instead of letting physics
// find them, and reads the outcome from the runner's transform, the beat counter, the current clip
// or the track's children. A stay event counts as one physics step without any clock, while tweens
// and pooled particles move on with Frames. One dance serves a whole test, so its state carries
// over from case to case.
class PlayerDanceLanding : public rr::test::PlayerDanceTest {
protected:
    void Enter(TriggerType type, engine::BoxCollider* volume) { dance->OnPlayerEnterTrigger(type, *volume); }
    void Stay(TriggerType type, engine::BoxCollider* volume) { dance->OnPlayerStayInTrigger(type, *volume); }
    float RunnerY() const { return runner.transform().position().y; }
};

TEST_F(PlayerDanceLanding, SmoothingOverTwoAndAHalfStepsCloses40PercentThenTwoThirdsThenAll) {
    NoteData& note = Note(1.0f);
    note.beforeLandingDuration = 2.5f * engine::Time::fixedDeltaTime();
    const auto p = AddPlatform({&note}, 0.0f);
    runner.transform().setPosition({0.5f, 2.0f, 0.0f});

    Enter(TriggerType::BeforeEnterPlatformTrigger, p.before);
    EXPECT_EQ(dance->platformState(), State::BeforePlatform);
    EXPECT_EQ(p.platform->beats, 0);  // there is time to smooth: no landing yet

    const float expected[] = {1.2f, 0.4f, 0.0f};
    for (int step = 0; step < 3; ++step) {
        Stay(TriggerType::BeforeEnterPlatformTrigger, p.before);
        EXPECT_NEAR(RunnerY(), expected[step], 1e-5f) << "step " << step;
        EXPECT_EQ(p.platform->beats, step == 2 ? 1 : 0) << "step " << step;
    }
    EXPECT_FLOAT_EQ(runner.transform().position().x, 0.5f);

    // Lifted by hand, the runner stays at 3: a smoothing still at work would pull it towards 0,
    // and a second landing would raise the beats to 2.
    runner.transform().setPosition({0.5f, 3.0f, 0.0f});
    Stay(TriggerType::BeforeEnterPlatformTrigger, p.before);  // the smoothing is over
    EXPECT_FLOAT_EQ(RunnerY(), 3.0f);
    EXPECT_EQ(p.platform->beats, 1);
}

// 1.4 steps still land on entry, the 2.5 of the test above do not. The stays go on moving the
// runner after that landing: with 1.4 steps the first closes 1/1.4, about 71%, and the second,
// with 0.4 left, the rest.
TEST_F(PlayerDanceLanding, AShortOrZeroLandingDurationLandsOnEntryAndShowsTheLandingOnce) {
    struct Case {
        float steps;      // beforeLandingDuration in physics steps
        float yAfterStay; // the runner starts at y 1 over a surface at 0
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{-1.0f, 1.0f}, Case{0.5f, 0.0f}, Case{1.4f, 0.0f}}) {
        SCOPED_TRACE(c.steps);
        NoteData& note = Note(1.0f);
        note.beforeLandingDuration = c.steps * engine::Time::fixedDeltaTime();
        const auto p = AddPlatform({&note});
        runner.transform().setPosition({0.0f, 1.0f, 0.0f});

        Enter(TriggerType::BeforeEnterPlatformTrigger, p.before);
        EXPECT_EQ(p.platform->beats, 1);
        for (int i = 0; i < 3; ++i) Stay(TriggerType::BeforeEnterPlatformTrigger, p.before);
        EXPECT_NEAR(RunnerY(), c.yAfterStay, 1e-5f);  // a zero duration does no smoothing
        EXPECT_EQ(p.platform->beats, 1);
    }
}

// Both surfaces tilt by 30 degrees, yet the runner takes the angle from the Twist platform alone;
// its height follows either one.
TEST_F(PlayerDanceLanding, OnThePlatformTheRunnerIsSnappedAndTwistedPlatformsSetItsTilt) {
    NoteData& flat = Note(1.0f);
    NoteData& twisted = Note(2.0f);
    twisted.platformType = PlatformType::Twist;
    auto a = AddPlatform({&flat}, 0.5f);
    auto b = AddPlatform({&twisted}, 1.5f);
    a.platform->tiltZ = b.platform->tiltZ = 30.0f;
    runner.transform().setPosition({0.2f, 3.0f, 0.0f});

    Stay(TriggerType::PlatformTrigger, a.in);
    EXPECT_NEAR(RunnerY(), 0.5f, 1e-6f);
    EXPECT_NEAR(runner.transform().eulerAngles().z, 0.0f, 1e-4f);
    Stay(TriggerType::PlatformTrigger, b.in);
    EXPECT_NEAR(RunnerY(), 1.5f, 1e-6f);
    EXPECT_NEAR(runner.transform().eulerAngles().z, 30.0f, 1e-3f);

    // Leaving a platform volume sideways straightens the runner and keeps the state.
    for (const State before : {State::InPlatform, State::BeforePlatform}) {
        if (before == State::BeforePlatform) Enter(TriggerType::BeforeEnterPlatformTrigger, a.before);
        runner.transform().setEulerAngles({0, 0, 30});
        dance->OnPlayerLeaveTrigger(TriggerType::PlatformTrigger, *b.in);
        // Comparing the turned up vector avoids Euler angles, where one rotation can have several
        // sets of values.
        EXPECT_NEAR(glm::length(runner.transform().localRotation() * glm::vec3(0, 1, 0) - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
        EXPECT_EQ(dance->platformState(), before);
    }
    // Leaving other volumes does not.
    runner.transform().setEulerAngles({0, 0, 30});
    dance->OnPlayerLeaveTrigger(TriggerType::BeforeEnterPlatformTrigger, *a.before);
    EXPECT_NEAR(runner.transform().eulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(PlayerDanceLanding, TakeOffAndLandingFromTheSideShowBeatsWithoutAnyParticleTemplate) {
    AddClip("JumpOff", 0.3f);
    AddClip("Landing", 0.3f);
    struct Case {
        int notes;
        bool first;
        int beats;
    };
    // A beat at take-off needs more than one note or the first platform: a single note elsewhere
    // gives 0. The landing that follows adds one beat in each case.
    for (const Case c : {Case{1, false, 0}, Case{2, false, 1}, Case{1, true, 1}, Case{3, true, 1}}) {
        SCOPED_TRACE(testing::Message() << c.notes << " notes, first " << c.first);
        std::vector<NoteData*> onIt;
        for (int i = 0; i < c.notes; ++i) onIt.push_back(&Note(1.0f + 0.2f * static_cast<float>(i)));
        // Take-off reads its clip from the platform's last note and landing from its first; with
        // one note both names sit on the same note.
        onIt.back()->animJumpOff = "JumpOff";
        onIt.front()->animLanding = "Landing";
        auto p = AddPlatform(onIt);
        p.platform->isFirstPlatform = c.first;
        runner.transform().setEulerAngles({0, 0, 20});

        Enter(TriggerType::AfterLeavePlatformTrigger, p.after);
        EXPECT_EQ(dance->platformState(), State::InTheAir);
        EXPECT_NEAR(runner.transform().eulerAngles().z, 0.0f, 1e-4f);
        EXPECT_EQ(p.platform->beats, c.beats);
        EXPECT_EQ(CurrentClip()->name(), "JumpOff");

        // Steering onto a platform from the side lands at once; from the approach it does not.
        Enter(TriggerType::PlatformTrigger, p.in);
        EXPECT_EQ(dance->platformState(), State::InPlatform);
        EXPECT_EQ(p.platform->beats, c.beats + 1);
        EXPECT_EQ(CurrentClip()->name(), "Landing");
        // The state is already InPlatform, so entering again is no new landing.
        Enter(TriggerType::PlatformTrigger, p.in);
        EXPECT_EQ(p.platform->beats, c.beats + 1);
    }
}

TEST_F(PlayerDanceLanding, ParticlesComeFromPoolsOnTheTrackAndGoBackAfterOneSecond) {
    engine::GameObject& landing = ParticleTemplate("Landing");
    engine::GameObject& hit = ParticleTemplate("Hit");
    theme.landingParticle = &landing;
    theme.noteHitParticle = &hit;
    NoteData& note = Note(1.0f);
    auto p = AddPlatform({&note});
    p.platform->tiltZ = 15.0f;
    p.noteVolumes[0]->transform().setPosition({1.0f, 0.5f, 3.0f});
    runner.transform().setPosition({0.25f, 0.0f, 0.0f});

    Enter(TriggerType::BeforeEnterPlatformTrigger, p.before);
    Enter(TriggerType::MusicNoteTrigger, p.noteVolumes[0]);
    std::vector<rr::test::CountingParticle*> live;
    for (engine::Transform* child : track.transform().children())
        if (auto* particle = child->gameObject().GetComponent<rr::test::CountingParticle>()) live.push_back(particle);
    ASSERT_EQ(live.size(), 2u);
    rr::test::CountingParticle* landed = live[0]->gameObject().name().starts_with("Landing") ? live[0] : live[1];
    rr::test::CountingParticle* hitOne = landed == live[0] ? live[1] : live[0];
    EXPECT_EQ(landed->plays, 1);
    EXPECT_NEAR(glm::distance(landed->transform().position(), glm::vec3(0.25f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    // The effect follows the surface's 15 degrees even though the note was not set to Twist, which
    // the runner itself would need.
    EXPECT_NEAR(landed->transform().eulerAngles().z, 15.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hitOne->transform().position(), glm::vec3(1.0f, 0.5f, 3.0f)), 0.0f, 1e-5f);
    EXPECT_EQ(hitOne->plays, 1);

    // At about 1/60 s a frame, 55 frames are 0.92 s and 65 are 1.08 s, so the checks stand on
    // either side of the one second.
    Frames(55);
    EXPECT_TRUE(landed->gameObject().activeSelf());
    Frames(10);  // one second after it started
    EXPECT_FALSE(landed->gameObject().activeSelf());
    EXPECT_FALSE(hitOne->gameObject().activeSelf());

    // The old pointer shows the reuse: the copy was switched off, not destroyed, and its own count
    // rises to 2.
    Enter(TriggerType::BeforeEnterPlatformTrigger, p.before);  // the idle copy is used again
    EXPECT_TRUE(landed->gameObject().activeSelf());
    EXPECT_EQ(landed->plays, 2);
}

// Adds the clips of the running chain, 0.2 + 0.4 + 0.2 = 0.8 s at speed 1, as long as a rise and
// fall of 0.4 s each.
class PlayerDanceLinkedNotes : public PlayerDanceLanding {
protected:
    PlayerDanceLinkedNotes() {
        AddClip("RunStart", 0.2f);
        AddClip("RunLoop", 0.4f, true);
        AddClip("RunEnd", 0.2f);
    }
    // The rise peaks at yChar. The neighbours stay unset here, so a test must join the notes
    // itself.
    NoteData& Linked(float time, float yChar) {
        NoteData& n = Note(time);
        n.linkWithTheNext = true;
        n.yChar = yChar;
        n.animRunningStart = "RunStart";
        n.animRunningLoop = "RunLoop";
        n.animRunningEnd = "RunEnd";
        return n;
    }
};

TEST_F(PlayerDanceLinkedNotes, ALinkedNoteRisesAndFallsWithinTheGapToTheNextNote) {
    NoteData& previous = Linked(0.5f, 0.0f);
    NoteData& note = Linked(1.0f, 1.0f);
    NoteData& next = Note(1.5f);  // 0.5 s later: up and down (0.4 s each) shrink to 0.25 s each
    note.previousNote = &previous;
    note.nextNote = &next;
    auto p = AddPlatform({&previous, &note, &next});
    runner.transform().setPosition({0.0f, 0.0f, 0.0f});

    Enter(TriggerType::BeforeEnterMusicNoteTrigger, p.beforeNoteVolumes[1]);
    // The way up and the way down count as one tween, so the count reaches 0 when both are done.
    EXPECT_EQ(dance->tweenPlayingCount(), 1);
    EXPECT_EQ(CurrentClip()->name(), "RunStart");

    float peak = 0.0f;
    int peakFrame = 0, doneFrame = 0;
    // 45 frames are 0.75 s, less than the 0.8 s of an unshortened rise and fall: without the
    // shortening doneFrame would stay 0 and fail below.
    for (int frame = 1; frame <= 45 && doneFrame == 0; ++frame) {
        Frames(1);
        if (RunnerY() > peak + 1e-6f) peak = RunnerY(), peakFrame = frame;
        if (frame == 5) {
            const float y = RunnerY();
            // A snap here would put the runner back on the surface at 0 in the middle of its rise.
            Stay(TriggerType::PlatformTrigger, p.in);  // no snapping while it rises
            EXPECT_FLOAT_EQ(RunnerY(), y);
        }
        if (dance->tweenPlayingCount() == 0) doneFrame = frame;
    }
    EXPECT_NEAR(peak, 1.0f, 1e-4f);
    EXPECT_NEAR(peakFrame, 15, 1);   // 0.25 s up
    EXPECT_NEAR(doneFrame, 30, 2);   // and 0.25 s down: inside the 0.5 s gap
    EXPECT_NEAR(RunnerY(), 0.0f, 1e-4f);
}

// Without a previous note the event does nothing, not even start a clip. With one, but without the
// end clip, the chain starts and no tween does.
TEST_F(PlayerDanceLinkedNotes, TheFirstNoteOfALineOrAMissingClipDoesNotRise) {
    NoteData& first = Linked(1.0f, 1.0f);  // no previous note: nothing at all
    auto p = AddPlatform({&first});
    Enter(TriggerType::BeforeEnterMusicNoteTrigger, p.beforeNoteVolumes[0]);
    EXPECT_EQ(dance->tweenPlayingCount(), 0);
    EXPECT_EQ(CurrentClip(), nullptr);

    NoteData& previous = Linked(1.0f, 0.0f);
    NoteData& noEnd = Linked(1.5f, 1.0f);
    noEnd.previousNote = &previous;
    noEnd.animRunningEnd = "NoSuchClip";  // the chain still plays the clips it has
    auto q = AddPlatform({&previous, &noEnd});
    Enter(TriggerType::BeforeEnterMusicNoteTrigger, q.beforeNoteVolumes[1]);
    EXPECT_EQ(dance->tweenPlayingCount(), 0);
    EXPECT_EQ(CurrentClip()->name(), "RunStart");
}

// The platform is built by hand because AddPlatform reads the first note and so needs at least
// one. One report is enough, whichever of the three events gives it.
TEST_F(PlayerDanceLanding, APlatformWithoutNotesIsReportedNotReadPastItsEnd) {
    engine::LogCapture log;
    engine::GameObject& go = engine::GameObject::Create("Empty", &track.transform());
    go.AddComponent<rr::test::FakePlatform>();
    engine::BoxCollider* volume = Volume(go, "In");
    Enter(TriggerType::AfterLeavePlatformTrigger, volume);
    Enter(TriggerType::BeforeEnterPlatformTrigger, volume);
    Stay(TriggerType::PlatformTrigger, volume);
    EXPECT_GE(log.count("has no music notes"), 1);
}

}  // namespace
