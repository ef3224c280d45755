// The offset estimate on made-up tap series: steady hands, shaky hands, stray taps, too few taps
// and taps that sit half a beat away.

#include "game/calibration/OffsetEstimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace rr {
namespace {

using Verdict = OffsetEstimate::Verdict;

std::vector<double> Beats(int count, double period, double first = 1.0) {
    std::vector<double> beats;
    for (int i = 0; i < count; ++i) beats.push_back(first + period * i);
    return beats;
}

// One tap a beat, `offset` seconds late, with uniform jitter in ±jitter (a fixed seed).
std::vector<double> Taps(const std::vector<double>& beats, double offset, double jitter, std::uint32_t seed = 3) {
    std::mt19937 random(seed);
    std::vector<double> taps;
    for (double beat : beats) {
        const double unit = static_cast<double>(random()) / static_cast<double>(std::mt19937::max());  // [0, 1]
        taps.push_back(beat + offset + jitter * (2.0 * unit - 1.0));
    }
    return taps;
}

struct SeriesCase {
    const char* name;
    double period;      // seconds between beats
    int count;          // beats, one tap each
    double offset;      // seconds the taps come late
    double jitter;      // ± seconds
    double offsetNear;  // ms the estimate may miss the offset by
    double spreadMin, spreadMax;  // ms
    Verdict verdict;
};

class TapSeries : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(TapSeries, GivesTheOffsetTheSpreadAndTheVerdict) {
    const SeriesCase& c = GetParam();
    const std::vector<double> beats = Beats(c.count, c.period);
    const OffsetEstimate e = OffsetEstimator::Estimate(beats, Taps(beats, c.offset, c.jitter));
    EXPECT_EQ(e.taps, c.count);
    EXPECT_NEAR(e.offsetMs, c.offset * 1000.0, c.offsetNear);
    EXPECT_GE(e.spreadMs, c.spreadMin);
    EXPECT_LE(e.spreadMs, c.spreadMax);
    EXPECT_EQ(e.verdict, c.verdict) << ToString(e.verdict);
    EXPECT_EQ(e.trusted(), c.verdict == Verdict::Trusted);
}

INSTANTIATE_TEST_SUITE_P(
    Series, TapSeries,
    ::testing::Values(
        SeriesCase{"SteadyLate", 0.75, 16, 0.040, 0.0, 1e-6, 0.0, 1e-6, Verdict::Trusted},
        SeriesCase{"SteadyEarly", 0.75, 16, -0.030, 0.0, 1e-6, 0.0, 1e-6, Verdict::Trusted},
        // Uniform ±20 ms: a scaled MAD near 0.74 x 20 ms.
        SeriesCase{"Jittery", 0.75, 24, 0.060, 0.020, 6.0, 8.0, 20.0, Verdict::Trusted},
        SeriesCase{"Shaky", 0.75, 24, 0.060, 0.080, 25.0, 30.0, 90.0, Verdict::TooSpread},
        SeriesCase{"TooFew", 0.75, 5, 0.050, 0.0, 1e-6, 0.0, 1e-6, Verdict::TooFewTaps},
        // Late by half a beat: as much early by half a beat.
        SeriesCase{"HalfABeat", 0.6, 16, 0.300, 0.010, 310.0, 0.0, 20.0, Verdict::HalfABeatOff},
        // A Bluetooth-like delay near the edge of the beat, shaky enough that some taps lie
        // nearer the next beat: they still count for the beat they belong to.
        // (a naive median of the nearest-beat differences lands near 170 ms here).
        SeriesCase{"LateNearTheEdge", 0.6, 64, 0.230, 0.130, 25.0, 60.0, 150.0, Verdict::TooSpread}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OffsetEstimator, DropsStrayTapsAndKeepsTheOffset) {
    const std::vector<double> beats = Beats(20, 0.75);
    std::vector<double> taps = Taps(beats, 0.050, 0.005);
    // A double tap, a tap half-way to the next beat and one far too early.
    taps.push_back(beats[4] + 0.050 + 0.120);
    taps.push_back(beats[9] + 0.370);
    taps.push_back(beats[14] - 0.200);
    std::shuffle(taps.begin(), taps.end(), std::mt19937(5));  // the order does not matter
    const OffsetEstimate e = OffsetEstimator::Estimate(beats, taps);
    EXPECT_EQ(e.taps, 23);
    EXPECT_EQ(e.kept, 20);
    EXPECT_NEAR(e.offsetMs, 50.0, 3.0);
    EXPECT_LE(e.spreadMs, 6.0);
    EXPECT_TRUE(e.trusted());
}

TEST(OffsetEstimator, CountsOnlyTapsNearABeatAndNeedsTwoBeats) {
    const std::vector<double> beats = Beats(10, 0.5, 2.0);
    std::vector<double> taps = Taps(beats, 0.020, 0.0);
    taps.push_back(0.5);   // long before the first beat
    taps.push_back(20.0);  // long after the last
    const OffsetEstimate e = OffsetEstimator::Estimate(beats, taps);
    EXPECT_EQ(e.taps, 10);
    EXPECT_NEAR(e.offsetMs, 20.0, 1e-6);

    const std::vector<double> one{1.0};
    const OffsetEstimate none = OffsetEstimator::Estimate(one, taps);
    EXPECT_EQ(none.taps, 0);
    EXPECT_EQ(none.verdict, Verdict::TooFewTaps);
    EXPECT_EQ(OffsetEstimator::Estimate(beats, {}).verdict, Verdict::TooFewTaps);
}

}  // namespace
}  // namespace rr
