#pragma once
// What a rewarded video pays for; sent to analytics as its name ("Ruby", ..., "Custom").

#include <cstdint>
#include <string_view>

namespace rr {

enum class RewardType : std::int32_t {
    Ruby = 0,             ///< gems from the home header's watch button
    Energy = 1,
    Continue = 2,         ///< a revive
    MultiplyRewards = 3,
    Custom = 4,           ///< unlocking content priced by video, a reward-wheel spin
};

/// The name sent as "reward"; "" for a value outside the enumeration.
constexpr std::string_view RewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::Ruby: return "Ruby";
        case RewardType::Energy: return "Energy";
        case RewardType::Continue: return "Continue";
        case RewardType::MultiplyRewards: return "MultiplyRewards";
        case RewardType::Custom: return "Custom";
    }
    return "";
}

}  // namespace rr
