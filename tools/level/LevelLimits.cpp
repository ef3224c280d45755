#include "tools/level/LevelLimits.h"

#include "game/gameplay/MapSetting.h"

#include <algorithm>
#include <cmath>

namespace rr::level {

bool LevelLimits::CanSteer(float distance, float seconds) const {
    return std::abs(distance) <= MaxSteerSpeed() * seconds + kTolerance;
}

float LevelLimits::JumpApex(float fromY, float toY, float gap, float gravityValue) const {
    // The runner leaves with the speed that brings it from fromY to toY in the flight time.
    const float g = std::abs(gravityValue);
    const float flight = gap + allowErrorTime;
    if (flight <= 0.0f || g <= 0.0f) return 0.0f;
    const float up = (toY - fromY + 0.5f * g * flight * flight) / flight;
    const float apex = up > 0.0f ? fromY + up * up / (2.0f * g) : fromY;
    return apex - std::max(fromY, toY);
}

bool LevelLimits::JumpLowEnough(float fromY, float toY, float gap, float gravityValue) const {
    return JumpApex(fromY, toY, gap, gravityValue) <= maxJumpHeight + kTolerance;
}

float LevelLimits::Padding(float firstTime, float lastTime) const {
    return std::abs(lastTime - firstTime) < 0.001f ? shortPadding : longPadding;
}

float LevelLimits::PlatformLength(float firstTime, float lastTime) const {
    return (lastTime - firstTime + 2.0f * Padding(firstTime, lastTime)) * lengthFactor;
}

bool LevelLimits::TwistTurnsOk(float circlesPerZ, float firstTime, float lastTime) const {
    if (!(circlesPerZ > 0.0f)) return false;
    // The platform builds floor(circlesPerZ × length) turns: one turn per 1 / circlesPerZ units.
    const float turns = std::floor(circlesPerZ * PlatformLength(firstTime, lastTime));
    const float secondsPerTurn = 1.0f / (circlesPerZ * lengthFactor);
    return turns >= 1.0f && secondsPerTurn >= minTwistSecondsPerTurn - kTolerance;
}

LevelLimits LevelLimits::For(const MapSetting& setting, float swipeSensitiveValue) {
    LevelLimits limits;
    limits.lengthFactor = setting.kLengthFactor;
    limits.shortPadding = setting.kPaddingTimeLengthForShortPlatform;
    limits.longPadding = setting.kPaddingTimeLengthForLongPlatform;
    limits.allowErrorTime = setting.kAllowErrorTime;
    limits.gravity = setting.kGravityAcceleration;
    limits.biasedGravity = setting.kBiasedGravityAcceleration;
    limits.swipeSensitive = swipeSensitiveValue;
    // Two single-note platforms must not overlap, with room for the take-off before the next
    // approach zone: keep the shortest jump in step with the song's padding.
    limits.minJumpGap = std::max(limits.minJumpGap, 2.0f * limits.shortPadding + 2.5f * limits.physicsStep);
    return limits;
}

}  // namespace rr::level
