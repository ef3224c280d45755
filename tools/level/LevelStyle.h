#pragma once
// LevelStyle: the musical taste of the generator for one difficulty: how many lanes the chart has
// and how often each platform kind and walls are chosen where the music allows them. Limits are
// not here (LevelLimits); a style only chooses among what the limits allow.

#include "game/content/Difficulty.h"

#include <string_view>

namespace rr::level {

struct LevelStyle {
    int laneCount = 5;  ///< lanes of the chart: 5, or 7 for Advanced
    // Chances, 0 to 1, where the context allows the kind.
    double twistChance = 0.5;    ///< a long held note becomes a twist
    double roundedChance = 0.5;  ///< rounded instead of flat for plain platforms
    double slopeChance = 0.35;   ///< a single note before a lane change becomes a slope toward it
    double movingChance = 0.2;   ///< a single note between long gaps moves
    double wallChance = 0.25;    ///< a long linked run gets one wall
    // Contexts.
    float movingMinGap = 0.8f;        ///< seconds of gap on both sides of a moving platform
    float longJumpGap = 1.0f;         ///< a jump this long gets the rolling landing and the flip
    float minWallSpacing = 4.0f;      ///< seconds between two walls
    float twistSecondsPerTurn = 1.5f; ///< a held note twists once per this many seconds
    float linkedRise = 0.3f;          ///< how far a linked run lifts the runner
    float movingMinSpeed = 0.6f;      ///< units per second
    float movingMinHalfRange = 0.3f;  ///< a narrower sweep is not worth moving for
    /// Longest run of taps too close to jump between, seconds; later taps of the passage are left
    /// out until the next is a jump away, so a dense passage still jumps now and then.
    float maxRunSeconds = 2.0f;
};

/// The style of a difficulty.
LevelStyle StyleFor(Veltrano::Data::Difficulty difficulty);

}  // namespace rr::level
