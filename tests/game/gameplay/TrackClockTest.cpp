// The track clock: exact steps when in step with the music, a drifting or stalled music clock
// followed at a bounded rate, and no error from summing minutes of steps.

#include "game/gameplay/TrackClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

constexpr double kStep = 0.02;

TEST(TrackClock, InStepWithTheMusicItMovesExactlyOneStepPerStepForTwentyMinutes) {
    TrackClock clock;
    clock.Reset(-3.0);
    const int steps = 20 * 60 * 50;
    for (int i = 1; i <= steps; ++i) {
        clock.Step(kStep, -3.0 + i * kStep);  // the music, as a device in step reads it
        ASSERT_EQ(clock.rate(), 1.0) << "step " << i;
    }
    EXPECT_NEAR(clock.songTime(), -3.0 + steps * kStep, 1e-9);
}

struct Apart {
    double musicRate;
    double stall;  // seconds the music stands still, 10 s in
};

class TrackClockApart : public ::testing::TestWithParam<Apart> {};

TEST_P(TrackClockApart, FollowsTheMusicWithinAStepAndNeverLeavesTheRateBound) {
    TrackClock clock;
    clock.Reset(0.0);
    double music = 0.0, stallLeft = 0.0, worstAfterSettling = 0.0;
    bool stalled = false;
    for (int i = 1; i <= 180 * 50; ++i) {
        const double t = i * kStep;
        if (GetParam().stall > 0.0 && !stalled && t >= 10.0) {
            stallLeft = GetParam().stall;
            stalled = true;
        }
        if (stallLeft > 0.0) stallLeft -= kStep;
        else music += kStep * GetParam().musicRate;
        clock.Step(kStep, music);
        ASSERT_LE(std::abs(clock.rate() - 1.0), clock.tuning().maxSlew + 1e-12) << "at " << t;
        const bool settling = t < 3.0 || (GetParam().stall > 0.0 && t >= 10.0 && t < 25.0);
        if (!settling) worstAfterSettling = std::max(worstAfterSettling, std::abs(music - clock.songTime()));
    }
    EXPECT_LE(worstAfterSettling, 0.002);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrackClockApart,
                         ::testing::Values(Apart{1.02, 0.0}, Apart{0.98, 0.0}, Apart{1.017, 0.0}, Apart{1.0, 2.0},
                                           Apart{1.02, 2.0}));

TEST(TrackClock, WithoutTheMusicItKeepsThePaceItLearned) {
    TrackClock clock;
    clock.Reset(0.0);
    double music = 0.0;
    for (int i = 0; i < 60 * 50; ++i) clock.Step(kStep, music += kStep * 1.02);
    const double before = clock.songTime();
    clock.Step(kStep);
    EXPECT_NEAR(clock.songTime() - before, kStep * 1.02, kStep * 0.002);
    clock.Reset(5.0);  // a new level forgets it
    clock.Step(kStep);
    EXPECT_EQ(clock.songTime(), 5.0 + kStep);
}

}  // namespace
}  // namespace rr
