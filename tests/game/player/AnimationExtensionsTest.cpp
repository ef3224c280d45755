// Chain and clip lengths under the level's animation speed-up, and their agreement with the map
// setting's own chain length.

#include "game/player/AnimationExtensions.h"

#include "game/gameplay/MapSetting.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using rr::AnimationExtensions;
using Clip = std::shared_ptr<const engine::AnimationClip>;

Clip Of(float length) { return std::make_shared<engine::AnimationClip>("clip", length); }

TEST(AnimationExtensions, TotalLengthScalesBySpeedAndTheLevelsFactor) {
    const std::vector<Clip> chain = {Of(1.0f), Of(0.5f), Of(2.0f)};
    rr::MapSetting defaults;  // 10 / 15: every clip lasts 1.5 times its length
    rr::MapSetting asMade;
    asMade.kLengthFactor = asMade.kDefaultLengthFactor = 12.0f;
    const std::vector<float> speeds = {2.0f, 0.5f};  // the third clip has no entry: speed 1
    struct Case {
        const rr::MapSetting* setting;
        std::vector<float> speeds;
        float seconds;
    };
    for (const Case& c : {Case{nullptr, {}, 3.5f}, Case{&defaults, {}, 5.25f}, Case{&asMade, speeds, 0.5f + 1.0f + 2.0f},
                          Case{&defaults, speeds, 1.5f * 3.5f}}) {
        const float total = AnimationExtensions::GetTotalAnimLength(chain, c.setting, c.speeds);
        EXPECT_NEAR(total, c.seconds, 1e-5f);
        if (c.setting) {
            EXPECT_FLOAT_EQ(total, c.setting->ChainLength(chain, c.speeds));
        }
    }
    EXPECT_FLOAT_EQ(AnimationExtensions::GetTotalAnimLength({}, &defaults), 0.0f);
    EXPECT_THROW(AnimationExtensions::GetTotalAnimLength(std::vector<Clip>{Of(1.0f), nullptr}), std::invalid_argument);
}

TEST(AnimationExtensions, ScaledSpeedAndScaledLength) {
    EXPECT_FLOAT_EQ(AnimationExtensions::GetAnimScaledSpeed(1.5f, 10.0f, 15.0f), 1.0f);
    EXPECT_FLOAT_EQ(AnimationExtensions::GetAnimScaledSpeed(2.0f, 15.0f, 15.0f), 2.0f);
    EXPECT_FLOAT_EQ(AnimationExtensions::GetAnimScaledLength(*Of(0.6f), 2.0f), 0.3f);
    // A scaled speed gives the length the chain counts for that clip.
    rr::MapSetting s;
    const Clip clip = Of(0.9f);
    EXPECT_FLOAT_EQ(AnimationExtensions::GetAnimScaledLength(
                        *clip, AnimationExtensions::GetAnimScaledSpeed(1.0f, s.kLengthFactor, s.kDefaultLengthFactor)),
                    AnimationExtensions::GetTotalAnimLength(std::vector<Clip>{clip}, &s));
}

}  // namespace
