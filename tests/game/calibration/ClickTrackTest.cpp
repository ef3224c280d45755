// The calibration's click: a click starting on every beat's first sample, and a clock that counts
// the loops of the clip as played.

#include "game/calibration/ClickTrack.h"

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rr {
namespace {

TEST(ClickTrack, TheClipClicksOnEveryBeatAndIsSilentBetween) {
    for (int rate : {44100, 48000}) {
        const auto clip = ClickTrack::MakeClip(rate);
        ASSERT_EQ(clip->frequency(), rate);
        EXPECT_NEAR(clip->lengthSeconds(), ClickTrack::kPeriod * ClickTrack::kBeatsInClip, 1e-9);
        const auto data = clip->data();
        const auto beatFrames = static_cast<std::size_t>(std::lround(ClickTrack::kPeriod * rate));
        for (int beat = 0; beat < ClickTrack::kBeatsInClip; ++beat) {
            const std::size_t at = beat * beatFrames;
            float loud = 0.0f;
            for (std::size_t i = at; i < at + rate / 500; ++i) loud = std::max(loud, std::abs(data[i]));  // 2 ms
            EXPECT_GT(loud, 0.3f) << "beat " << beat << " at " << rate;
            // Silence from the click's end to the next beat: nothing for the ear to lock onto.
            const auto quiet = at + static_cast<std::size_t>(ClickTrack::kClickSeconds * rate);
            for (std::size_t i = quiet; i < at + beatFrames; ++i) ASSERT_EQ(data[i], 0.0f) << i;
        }
    }
}

TEST(ClickTrack, TheClockRunsOnAcrossTheLoops) {
    ClickTrack clock;
    const double length = ClickTrack::kPeriod * ClickTrack::kBeatsInClip;
    std::vector<double> beats;
    // Positions of a looping source, three loops round, one read a frame.
    double last = -1.0;
    for (double t = 0.0; t < 3.0 * length; t += 1.0 / 60.0) {
        clock.Follow(std::fmod(t, length));
        EXPECT_NEAR(clock.time(), t, 1e-9);
        EXPECT_GT(clock.time(), last);
        last = clock.time();
    }
    clock.Beats(beats);
    ASSERT_EQ(beats.size(), static_cast<std::size_t>(3 * ClickTrack::kBeatsInClip + 1));
    EXPECT_NEAR(beats.back() - beats.front(), 3 * length, 1e-9);
    clock.Reset();
    EXPECT_EQ(clock.time(), 0.0);
}

}  // namespace
}  // namespace rr
