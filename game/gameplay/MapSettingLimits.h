#pragma once
// MapSettingLimits: the values a map setting may hold, member by member. The loader refuses a value
// outside them, so that nothing downstream meets a track it cannot place (a length factor whose
// depths overflow, upward gravity, a pool of a billion platforms, a fourth star the screens do not
// have). Each bound sits well clear of the shipped settings and well short of harm.
// Does not: read anything; MapSettingLoader applies these while reading.

#include "game/gameplay/MapSetting.h"

#include <cstdint>

namespace rr::MapSettingLimits {

template <class T>
struct Limit {
    const char* member;
    T MapSetting::*field;
    T min;
    T max;
};

/// Every number of a map setting, with its closed range.
inline constexpr Limit<float> kFloats[] = {
    {"kLengthFactor", &MapSetting::kLengthFactor, 1.0f, 1000.0f},
    {"kDefaultLengthFactor", &MapSetting::kDefaultLengthFactor, 1.0f, 1000.0f},
    {"kPaddingTimeLengthForLongPlatform", &MapSetting::kPaddingTimeLengthForLongPlatform, 0.0f, 10.0f},
    {"kPaddingTimeLengthForShortPlatform", &MapSetting::kPaddingTimeLengthForShortPlatform, 0.0f, 10.0f},
    {"kStartTimePadding", &MapSetting::kStartTimePadding, 0.0f, 60.0f},
    {"kMaxEndTimePadding", &MapSetting::kMaxEndTimePadding, 0.0f, 60.0f},
    {"kPaddingTimeAfterEnd", &MapSetting::kPaddingTimeAfterEnd, 0.0f, 60.0f},
    {"kDelayBeforeRetrievePlatform", &MapSetting::kDelayBeforeRetrievePlatform, 0.0f, 60.0f},
    // Built less than 3 s ahead, a platform may still be sliding in when the runner jumps to it
    // (even the perfect autopilot falls at 2 s).
    {"kMapPlatformLoadNextThreshold", &MapSetting::kMapPlatformLoadNextThreshold, 3.0f, 60.0f},
    {"kMapPlatformAppearAnimDistance", &MapSetting::kMapPlatformAppearAnimDistance, 0.0f, 1000.0f},
    {"kMapPlatformAppearAnimDuration", &MapSetting::kMapPlatformAppearAnimDuration, 0.0f, 10.0f},
    {"kAllowErrorTime", &MapSetting::kAllowErrorTime, 0.0f, 10.0f},
    {"kAdditionalInvincibleTime", &MapSetting::kAdditionalInvincibleTime, 0.0f, 10.0f},
    // Gravity pulls down (negative y); none at all and a jump never comes back.
    {"kGravityAcceleration", &MapSetting::kGravityAcceleration, -1000.0f, -0.1f},
    {"kBiasedGravityAcceleration", &MapSetting::kBiasedGravityAcceleration, -1000.0f, -0.1f},
    {"kMaxBlendingAnimDuration", &MapSetting::kMaxBlendingAnimDuration, 0.0f, 10.0f},
    {"maxWinAnimPlayTime", &MapSetting::maxWinAnimPlayTime, 0.0f, 600.0f},
};

/// Every whole number of a map setting, with its closed range.
inline constexpr Limit<std::int32_t> kInts[] = {
    {"scoreOnHitANote", &MapSetting::scoreOnHitANote, 0, 100000},
    {"scoreOnCompleteAPlatform", &MapSetting::scoreOnCompleteAPlatform, 0, 100000},
    {"kMapPlatformBufferCount", &MapSetting::kMapPlatformBufferCount, 0, 100},
    {"kMapDecoratorPreloadCount", &MapSetting::kMapDecoratorPreloadCount, 0, 100},
};

/// A level has three stars at most: the screens show three and the records keep up to three.
inline constexpr std::size_t kMaxStarPositions = 3;

}  // namespace rr::MapSettingLimits
