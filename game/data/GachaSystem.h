#pragma once
// GachaSystem: the reward wheel's odds. During loading it reads the reward table (the remote
// "gacha_config" value, else the shipped "GachaListJson") and sorts it by descending ratio, keeping
// the table's order among equal ratios. A spin draws one reward by the ratios with the shared
// random generator, credits its gems to the player and returns it.
// The ratios are not normalised: a shortfall below 1 goes to the first reward (the largest ratio);
// an excess above 1 takes from the rewards at the end of the list.

#include "engine/core/Component.h"
#include "game/app/IDependency.h"
#include "game/data/GachaReward.h"

#include <optional>
#include <vector>

namespace rr {

class GachaSystem : public engine::Component, public IDependency {
    RR_COMPONENT(GachaSystem)

public:
    /// The table, by descending ratio.
    const std::vector<GachaReward>& gachaRewads() const { return _gachaRewads; }
    void gachaRewads(std::vector<GachaReward> rewards) { _gachaRewads = std::move(rewards); }

    void DoStuff(OnCompleted onCompleted) override;

    /// Draws, credits ("end_game_gacha") and returns one reward; none, with an error line, when the
    /// table is empty.
    std::optional<GachaReward> GivePlayerRandomReward();
    /// The reward a draw of `r` in [0, 1) wins; the first one when the ratios add up to r or less.
    /// Sets `fellThrough` when no reward's band held r.
    const GachaReward& RewardAt(float r, bool& fellThrough) const;

private:
    std::vector<GachaReward> _gachaRewads;
};

}  // namespace rr
