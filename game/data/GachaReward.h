#pragma once
// One segment of the reward wheel: the gems it pays and its probability as a fraction of 1.

#include <cstdint>
#include <string_view>
#include <vector>

namespace rr {

struct GachaReward {
    std::int32_t gachaID = 0;
    std::int32_t gemCount = 0;
    float ratio = 0.0f;

    /// Reads the reward table (a JSON array of rewards), in the text's order. Throws nlohmann::json
    /// errors on bad text.
    static std::vector<GachaReward> ReadList(std::string_view jsonText);
};

}  // namespace rr
