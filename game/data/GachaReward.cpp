/*
 * Turns reward table text into rewards in the text's order, which GachaSystem's stable sort then
 * relies on to rank equal ratios.
 */
#include "game/data/GachaReward.h"

#include "game/data/JsonRecord.h"

namespace rr {

std::vector<GachaReward> GachaReward::ReadList(std::string_view jsonText) {
    const nlohmann::json json = JsonRecord::Parse(jsonText);
    JsonRecord::RequireArray(json, "The reward table");
    std::vector<GachaReward> rewards;
    rewards.reserve(json.size());
    for (const auto& element : json) {
        JsonRecord::RequireObject(element, "A reward");
        // A fresh reward per element, so a missing member gets 0 and not the previous element's
        // value.
        GachaReward r;
        JsonRecord::Read(element, "gachaID", r.gachaID);
        JsonRecord::Read(element, "gemCount", r.gemCount);
        JsonRecord::Read(element, "ratio", r.ratio);
        rewards.push_back(r);
    }
    return rewards;
}

}  // namespace rr
