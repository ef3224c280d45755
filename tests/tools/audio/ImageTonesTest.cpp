// A 44.1 kHz clip played at 48 kHz: resampled on load, its images lie at least 90 dB below the
// tone; the mixer's linear interpolation leaves them loud, which shows the measurement finds them.

#include "tools/audio/ImageTones.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageTones, AClipResampledOnLoadLeavesImagesNinetyDecibelsDownWhereLinearInterpolationDoesNot) {
    for (const double tone : {5000.0, 10000.0, 15000.0}) {
        SCOPED_TRACE(tone);
        const auto clean = rr::tool::MeasureImageTone(rr::tool::PlayToneThroughMixer(tone, 44100, 48000, true), 2,
                                                      48000, tone, 44100);
        EXPECT_GE(clean.belowTone, 90.0) << "image at " << clean.imageHz << " Hz";
        const auto linear = rr::tool::MeasureImageTone(rr::tool::PlayToneThroughMixer(tone, 44100, 48000, false), 2,
                                                       48000, tone, 44100);
        EXPECT_LT(linear.belowTone, 40.0) << "image at " << linear.imageHz << " Hz";
        // The first image of linear interpolation: 44100 - f, folded at 48 kHz.
        EXPECT_NEAR(linear.imageHz, 48000 - (44100 - tone), 1.0);
    }
}

}  // namespace
