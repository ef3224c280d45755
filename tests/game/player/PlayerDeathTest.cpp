// When and how the runner dies: the invincible flight granted at take-off, the kind of fall (left,
// right, short of the next platform), the start-of-level grace second, and a wall that kills once.

#include "game/player/PlayerDeath.h"

#include "engine/core/Log.h"
#include "game/gameplay/MapSetting.h"
#include "tests/game/player/RunnerFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using rr::PlayerDeath;
using rr::TriggerType;
using Type = rr::PlayerDeath::Type;

// Checks when the death component reports a death and of which kind. Tests hand it trigger events
// directly, let the sensor say whether the runner is inside a platform volume, and pass time with
// Frames at 0.02 s a frame, while a listener gathers the kinds. The invincible time starts at 1 s;
// once it is spent, a runner outside the volumes dies, and the earlier events decide the kind. A
// wall does not wait for that.
class PlayerDeathTest : public rr::test::RunnerFixture {
protected:
    // This runner alone reports to deaths_. Runners made inside a test have their own list or are
    // asked directly, so this one's deaths do not mix in.
    PlayerDeathTest() : death_(MakeRunner().AddComponent<PlayerDeath>()) {
        setting_.kAdditionalInvincibleTime = 0.1f;
        death_.mapSetting = &setting_;
        death_.iPlayerSensor = &sensor_;
        death_.OnPlayerDeath.AddListener([this](Type t) { deaths_.push_back(t); });
    }
    void TakeOff(float from, float to) {
        Platform a = MakePlatform({Note(from)});
        Platform b = MakePlatform({Note(to)});
        a.platform->SetNextMapPlatform(b.platform);
        death_.OnPlayerEnterTrigger(TriggerType::AfterLeavePlatformTrigger, *a.afterLeave);
    }

    engine::LogCapture log_;
    rr::MapSetting setting_;
    rr::test::SensorAnswer sensor_;
    PlayerDeath& death_;
    std::vector<Type> deaths_;
};

// The 0.5 s gap plus 0.1 s makes 0.6 s, which replaces the starting 1 s instead of adding to it.
// 29 frames are survived, 31 (0.62 s) are not.
TEST_F(PlayerDeathTest, ATakeOffGrantsTheGapToTheNextNotePlusTheAdditionalTime) {
    TakeOff(10.0f, 10.5f);
    EXPECT_NEAR(death_.remainInvincibleTime(), 0.6f, 1e-5f);

    // Outside every platform volume the miss counts once that time is spent: InAir.
    Frames(29);  // 0.58 s
    EXPECT_TRUE(deaths_.empty());
    Frames(2);
    ASSERT_EQ(deaths_, std::vector<Type>{Type::InAir});
    EXPECT_TRUE(death_.isDeath());
    EXPECT_EQ(log_.count("Player is Dead InAir"), 1);
    Frames(60);
    EXPECT_EQ(deaths_.size(), 1u) << "a dead runner dies once";
}

// With no next platform there is no gap to grant, so the time keeps its starting 1 s. After 2.4 s
// that is spent, and the sensor alone keeps the runner alive.
TEST_F(PlayerDeathTest, LeavingTheLastPlatformStartsNoFlight) {
    Platform last = MakePlatform({Note(10.0f)});
    death_.OnPlayerEnterTrigger(TriggerType::AfterLeavePlatformTrigger, *last.afterLeave);
    EXPECT_EQ(death_.remainInvincibleTime(), 1.0f);
    sensor_.inPlatform = true;  // the runner runs on over the last platform
    Frames(120);
    EXPECT_TRUE(deaths_.empty());
}

TEST_F(PlayerDeathTest, AFallOffTheSideIsToldByTheRunnersXAgainstTheVolumeItLastLeft) {
    struct Case {
        float runnerX;
        float volumeX;
        Type type;
    };
    // Right needs an x greater than the volume's: equal values, 2 and 2, give Left, and so does 1
    // against 3, although that x is above zero.
    const Case cases[] = {{-0.5f, 0.0f, Type::Left}, {0.5f, 0.0f, Type::Right}, {2.0f, 2.0f, Type::Left}, {1.0f, 3.0f, Type::Left}};
    for (const Case& c : cases) {
        engine::GameObject& runner = MakeRunner();
        PlayerDeath& death = runner.AddComponent<PlayerDeath>();
        death.iPlayerSensor = &sensor_;
        std::vector<Type> heard;
        death.OnPlayerDeath.AddListener([&heard](Type t) { heard.push_back(t); });
        engine::BoxCollider& volume = MakeVolume("InPlatformTrigger", {c.volumeX, 0, 0});
        death.OnPlayerEnterTrigger(TriggerType::PlatformTrigger, volume);
        runner.transform().setPosition({c.runnerX, 0, 0});
        death.OnPlayerLeaveTrigger(TriggerType::PlatformTrigger, volume);
        Frames(51);  // past the first second of grace
        EXPECT_EQ(heard, std::vector<Type>{c.type}) << "runner x " << c.runnerX << ", volume x " << c.volumeX;
        engine::Destroy(runner);
    }
}

TEST_F(PlayerDeathTest, TheFirstSecondIsGraceAndInsideAPlatformVolumeTheRunnerNeverFalls) {
    sensor_.inPlatform = true;
    Frames(200);
    EXPECT_TRUE(deaths_.empty());
    // The time runs down inside a volume too, so none is saved up for the step outside.
    EXPECT_LT(death_.remainInvincibleTime(), 0.0f);  // spent long ago

    // Stepping off the side: the first step outside kills.
    sensor_.inPlatform = false;
    Frames(1);
    // No volume was left in this test: Left is also the kind when no event has told the side.
    EXPECT_EQ(deaths_, std::vector<Type>{Type::Left});

    // A fresh runner outside every volume lives for its first second.
    engine::GameObject& runner = MakeRunner();
    PlayerDeath& fresh = runner.AddComponent<PlayerDeath>();
    fresh.iPlayerSensor = &sensor_;
    Frames(49);
    EXPECT_FALSE(fresh.isDeath());
    Frames(2);
    EXPECT_TRUE(fresh.isDeath());
}

// A wall kills within the event itself, before any frame and in spite of the starting second. The
// 120 frames, 2.4 s, then give the fall test time to report a second death.
TEST_F(PlayerDeathTest, AWallKillsOnceAndEndsTheFallTest) {
    for (TriggerType wall : {TriggerType::BeforeWallTrigger, TriggerType::DeathTrigger}) {
        engine::GameObject& runner = MakeRunner();
        PlayerDeath& death = runner.AddComponent<PlayerDeath>();
        death.iPlayerSensor = &sensor_;
        std::vector<Type> heard;
        death.OnPlayerDeath.AddListener([&heard](Type t) { heard.push_back(t); });
        engine::BoxCollider& volume = MakeVolume("BeforeWallTrigger");
        death.OnPlayerEnterTrigger(wall, volume);
        EXPECT_EQ(heard, std::vector<Type>{Type::Wall});
        death.OnPlayerEnterTrigger(wall, volume);
        Frames(120);  // outside every platform volume, long past the grace time
        EXPECT_EQ(heard, std::vector<Type>{Type::Wall}) << "no second death, of any kind";
        engine::Destroy(runner);
    }
}

// The 40 frames, 0.8 s, outlast the 0.6 s of flight. If the approach did not end the flight, the
// kind would be InAir; instead it comes from the volume at x 1.
TEST_F(PlayerDeathTest, LandingEndsTheFlightSoALaterFallIsToTheSide) {
    TakeOff(1.0f, 1.5f);
    engine::BoxCollider& volume = MakeVolume("BeforeEnterPlatformTrigger", {1.0f, 0, 0});
    death_.OnPlayerEnterTrigger(TriggerType::BeforeEnterPlatformTrigger, volume);
    death_.OnPlayerLeaveTrigger(TriggerType::BeforeEnterPlatformTrigger, volume);  // runner x 0 < 1
    Frames(40);
    EXPECT_EQ(deaths_, std::vector<Type>{Type::Left});
}

// The log line of a death carries these names, as in "Player is Dead InAir".
TEST(PlayerDeathType, NamesOfTheKinds) {
    EXPECT_STREQ(rr::ToString(Type::Left), "Left");
    EXPECT_STREQ(rr::ToString(Type::Right), "Right");
    EXPECT_STREQ(rr::ToString(Type::InAir), "InAir");
    EXPECT_STREQ(rr::ToString(Type::Wall), "Wall");
}

}  // namespace
