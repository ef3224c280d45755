// Easing curves: their ends, known midpoints, and the ends approached from inside.

#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::Ease;
using engine::EaseValue;

constexpr Ease kAllEases[] = {Ease::Linear,  Ease::InSine,    Ease::OutSine,  Ease::InOutSine, Ease::InQuad,
                              Ease::OutQuad, Ease::InOutQuad, Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic,
                              Ease::InBack,  Ease::OutBack,   Ease::InBounce, Ease::OutBounce, Ease::InOutBounce};

TEST(EaseValue, EveryCurveRunsFromExactlyZeroToExactlyOneAndClampsOutside) {
    for (const Ease ease : kAllEases) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(ease, 2.0f), 1.0f);
        EXPECT_EQ(EaseValue(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
        // The exact ends must not hide a formula that jumps there: just inside, the curve is close.
        EXPECT_NEAR(EaseValue(ease, 1e-4f), 0.0f, 2e-3f);
        EXPECT_NEAR(EaseValue(ease, 1.0f - 1e-4f), 1.0f, 2e-3f);
    }
}

struct Point {
    Ease ease;
    float t;
    float expected;
};

class EaseMidpoints : public ::testing::TestWithParam<Point> {};

TEST_P(EaseMidpoints, MatchTheCurve) {
    const Point& p = GetParam();
    EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5f);
}

const Point kPoints[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InOutSine, 0.25f, 0.5f - 0.5f * std::sqrt(0.5f)},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.5f, 0.5f},
    // The back curves overshoot: below 0 on the way in, above 1 on the way out.
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    // Bounce: arcs meeting at 1 / 2.75, 2 / 2.75 and 2.5 / 2.75.
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
    {Ease::OutBounce, 2.0f / 2.75f, 1.0f},
    {Ease::OutBounce, 0.9f, 0.988125f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::InBounce, 0.1f, 0.011875f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.5f, 0.5f},
    {Ease::InOutBounce, 0.75f, 0.8828125f},
};

INSTANTIATE_TEST_SUITE_P(Curves, EaseMidpoints, ::testing::ValuesIn(kPoints));

}  // namespace
