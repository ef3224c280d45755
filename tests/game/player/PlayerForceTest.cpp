// The runner's vertical flight: the take-off speed that meets the next platform's height on time,
// the biased gravity between slopes, no flight from the last platform, landing, and the fall after
// a death.

#include "game/player/PlayerForce.h"

#include "game/gameplay/MapSetting.h"
#include "tests/game/player/RunnerFixture.h"

#include <gtest/gtest.h>

namespace {

using rr::PlatformType;
using rr::PlayerForce;
using rr::TriggerType;

// Drives the vertical flight by calling the force's trigger and death handlers directly, since the
// runner made here is given no sensor to forward contacts. TakeOff() links two platforms and
// reports the first one's after-leave volume, from which the force finds both notes and sets its
// speed and gravity. Frames() then integrates them in 0.02 s steps, and y() reads the resulting
// height.
class PlayerForceTest : public rr::test::RunnerFixture {
protected:
    PlayerForceTest() : force_(MakeRunner().AddComponent<PlayerForce>()) {
        setting_.kAllowErrorTime = 0.05f;
        setting_.kGravityAcceleration = -20.0f;
        setting_.kBiasedGravityAcceleration = -30.0f;
        // The force is given a pointer to the fixture's setting, so a test can still change a
        // value before its take-off, as the first test does with the allowed error.
        force_.mapSetting = &setting_;
    }
    // Two linked platforms; the runner takes off from the first.
    void TakeOff(rr::NoteData from, rr::NoteData to) {
        Platform a = MakePlatform({from});
        Platform b = MakePlatform({to});
        // The link has to exist before the event, because a platform without a next one gives no
        // flight. The Platform structs end with this call, but the objects they point at and the
        // notes kept in notes_ live on for later frames.
        a.platform->SetNextMapPlatform(b.platform);
        force_.OnPlayerEnterTrigger(TriggerType::AfterLeavePlatformTrigger, *a.afterLeave);
    }
    float y() const { return force_.transform().position().y; }

    rr::MapSetting setting_;
    PlayerForce& force_;
};

TEST_F(PlayerForceTest, TheTakeOffSpeedMeetsTheNextPlatformsHeightWhenItsNoteIsDue) {
    setting_.kAllowErrorTime = 0.0f;
    TakeOff(Note(10.0f), Note(10.5f, 2.0f));  // T = 0.5 s, H = 2, g = -20
    EXPECT_FLOAT_EQ(force_.yVelocity(), 9.0f);  // (2 + 0.5·20·0.25) / 0.5
    EXPECT_EQ(force_.gravity(), -20.0f);

    // In flight the arc reaches the target height after T (within the steps' integration error).
    Frames(25);
    // Speed is updated before height in each step, so 25 steps give 9·0.5 - 20·0.02²·325 = 1.9
    // instead of the exact 2. The tolerance covers that 0.1.
    EXPECT_NEAR(y(), 2.0f, 0.15f);
}

TEST_F(PlayerForceTest, TheFlightTimeIncludesTheAllowedErrorAndTheStartHeightCounts) {
    force_.transform().setPosition({0, 1.0f, 0});
    TakeOff(Note(10.0f), Note(10.5f, 3.0f));  // T = 0.55 s, from y 1 to 3
    const float t = 0.55f;
    // Only the climb from 1 to 3 counts, not the full target height: (2 + 10·0.3025) / 0.55 is
    // about 9.14.
    EXPECT_NEAR(force_.yVelocity(), (3.0f - 1.0f + 0.5f * 20.0f * t * t) / t, 1e-4f);
}

TEST_F(PlayerForceTest, OnlyTwoSlopesInARowUseTheBiasedGravity) {
    struct Case {
        PlatformType from, to;
        float gravity;
    };
    const Case cases[] = {
        {PlatformType::SlopLeft, PlatformType::SlopRight, -30.0f}, {PlatformType::SlopRight, PlatformType::SlopRight, -30.0f},
        {PlatformType::SlopLeft, PlatformType::Bot, -20.0f},       {PlatformType::SlopRight, PlatformType::Twist, -20.0f},
        {PlatformType::Bot, PlatformType::SlopLeft, -20.0f},
    };
    for (const Case& c : cases) {
        // No frame runs between the cases, so the gravity read next is the one set by this
        // take-off, replacing the previous case's.
        TakeOff(Note(1.0f, 0.0f, c.from), Note(2.0f, 0.0f, c.to));
        EXPECT_EQ(force_.gravity(), c.gravity) << static_cast<int>(c.from) << " to " << static_cast<int>(c.to);
    }
}

TEST_F(PlayerForceTest, LeavingTheLastPlatformGivesNoUpwardSpeedAndTheRunnerStays) {
    Platform last = MakePlatform({Note(10.0f, 0.0f)});
    force_.OnPlayerEnterTrigger(TriggerType::AfterLeavePlatformTrigger, *last.afterLeave);
    EXPECT_EQ(force_.yVelocity(), 0.0f);
    // Gravity has to be zero as well as speed: at -20 the runner would sink 20·0.02²·55 = 0.44 in
    // the ten frames below.
    EXPECT_EQ(force_.gravity(), 0.0f);
    Frames(10);
    EXPECT_EQ(y(), 0.0f);
}

TEST_F(PlayerForceTest, APlatformVolumeStopsTheFlightAndLeavingItResumesIt) {
    TakeOff(Note(1.0f), Note(2.0f, 1.0f));
    Frames(5);
    const float inFlight = y();
    EXPECT_GT(inFlight, 0.0f);

    engine::BoxCollider& volume = MakeVolume("InPlatformTrigger");
    force_.OnPlayerEnterTrigger(TriggerType::PlatformTrigger, volume);
    // The runner was still rising at this point, at about 9.5 after five frames, so the volume has
    // to clear the speed as well as suspend the movement.
    EXPECT_EQ(force_.yVelocity(), 0.0f);
    EXPECT_EQ(force_.inPlayerPlatformCount(), 1);
    Frames(5);
    EXPECT_EQ(y(), inFlight) << "on a platform the height is not the force's";

    force_.OnPlayerLeaveTrigger(TriggerType::PlatformTrigger, volume);
    EXPECT_EQ(force_.inPlayerPlatformCount(), 0);
    Frames(1);
    // One step from rest lowers the runner by 20·0.02² = 0.008. Had the old upward speed been
    // kept, it would rise instead.
    EXPECT_LT(y(), inFlight) << "off the platform gravity pulls again, from rest";
}

TEST_F(PlayerForceTest, AFallDeathFallsUnderPlainGravityEvenOverAPlatformAndAWallDeathDoesNot) {
    engine::BoxCollider& volume = MakeVolume("InPlatformTrigger");
    force_.OnPlayerEnterTrigger(TriggerType::PlatformTrigger, volume);

    // The platform count is still 1 from the entry above, and a wall death leaves that hold in
    // place.
    force_.OnPlayerDeath(rr::PlayerDeath::Type::Wall);
    Frames(5);
    EXPECT_FALSE(force_.isFallDeath());
    EXPECT_EQ(y(), 0.0f);

    // The same force now gets a second death with the count still at 1, so the fall has to
    // override the platform hold.
    force_.OnPlayerDeath(rr::PlayerDeath::Type::Left);
    EXPECT_TRUE(force_.isFallDeath());
    EXPECT_EQ(force_.gravity(), -20.0f);
    Frames(5);  // v after k steps = -20·0.02·k; y = Σ v·0.02 = -0.4·0.02·15
    EXPECT_NEAR(y(), -0.12f, 1e-4f);
}

}  // namespace
