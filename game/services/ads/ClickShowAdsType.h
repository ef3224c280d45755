#pragma once
// What asked for the ad being shown; sent to analytics as "ClickType".

#include <cstdint>
#include <string_view>

namespace rr {

enum class ClickShowAdsType : std::int32_t {
    IntertitialAds = 0,
    RewardVideoAds = 1,
    NoRewardCallIntertitial = 2,
};

/// The text sent as "ClickType"; "" for a value outside the enumeration.
constexpr std::string_view ClickShowAdsTypeName(ClickShowAdsType type) {
    switch (type) {
        case ClickShowAdsType::IntertitialAds: return "Intertitial";
        case ClickShowAdsType::RewardVideoAds: return "RewardAds";
        case ClickShowAdsType::NoRewardCallIntertitial: return "NoRewardCallIntertitial";
    }
    return "";
}

/// Screen edges.
enum class PositionType : std::int32_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };

}  // namespace rr
