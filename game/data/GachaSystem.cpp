/*
 * Loads the reward table and draws from it. The table has to be filled, by DoStuff or the setter,
 * before a spin can pay. GivePlayerRandomReward then takes a random number, lets RewardAt map it
 * to a reward and adds the gems to the player's record.
 */
#include "game/data/GachaSystem.h"

#include "engine/core/Log.h"
#include "game/app/FirebaseFetcher.h"
#include "game/core/OpUtils.h"
#include "game/core/SingletonMono.h"
#include "game/data/BuiltInOrRemoteJson.h"
#include "game/data/PlayerData.h"

#include <fmt/format.h>

#include <algorithm>

namespace rr {

void GachaSystem::DoStuff(OnCompleted onCompleted) {
    static constexpr JsonSource kSource{FirebaseFetcher::kGachaRemoteConfigKey, "GachaListJson",
                                        "Load Gacha Config JSON from Firebase: ", "Load Gacha Config JSON default: "};
    std::vector<GachaReward> rewards = ReadBuiltInOrRemote<std::vector<GachaReward>>(
        kSource, [](std::string_view text) { return GachaReward::ReadList(text); });
    std::stable_sort(rewards.begin(), rewards.end(),
                     [](const GachaReward& a, const GachaReward& b) { return a.ratio > b.ratio; });
    _gachaRewads = std::move(rewards);
    if (_gachaRewads.empty()) engine::Log::Error("The reward table is empty: the reward wheel has nothing to give");
    // Called even when the table is empty, and only once it is in place. If the shipped text
    // cannot be read, the exception leaves before this line and the step never reports completion.
    onCompleted(*this);
}

// Lays the ratios end to end and returns the reward whose band holds r. With ratios 0.5, 0.3 and
// 0.1, r = 0.6 is past the first band and below 0.8, so the second wins; r = 0.95 is past all
// three, so the first is returned with fellThrough set. The table must not be empty, as front()
// needs an element.
const GachaReward& GachaSystem::RewardAt(float r, bool& fellThrough) const {
    float sum = 0.0f;
    for (const GachaReward& reward : _gachaRewads) {
        if (r < sum + reward.ratio) {
            fellThrough = false;
            return reward;
        }
        sum += reward.ratio;
    }
    fellThrough = true;
    return _gachaRewads.front();
}

std::optional<GachaReward> GachaSystem::GivePlayerRandomReward() {
    // Keeps RewardAt's precondition: it must not be called on an empty table.
    if (_gachaRewads.empty()) {
        engine::Log::Error("Gacha Reward: the reward table is empty; nothing is given");
        return std::nullopt;
    }
    const float r = OpUtils::RandFloat();
    bool fellThrough = false;
    const GachaReward reward = RewardAt(r, fellThrough);
    if (fellThrough)
        engine::Log::Warning("Gacha Reward: default - " + std::to_string(reward.gemCount));
    else
        engine::Log::Info(fmt::format("Gacha Reward: {} ({})", reward.gemCount, r));
    SingletonMono<PlayerData>::Instance()->playerRecord.AddGem(static_cast<float>(reward.gemCount), "end_game_gacha");
    return reward;
}

}  // namespace rr
