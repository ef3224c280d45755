#pragma once
// One revive bought with gems: never owned, can be bought again at once; each costs
// GameSetting::requiredGemToRevive gems.

#include "game/data/AContent.h"

namespace rr {

class ReviveByGem : public AContent {
public:
    /// `price` is GameSetting::requiredGemToRevive.
    explicit ReviveByGem(float revivePrice) {
        pricingModel = PricingModel::SpendGemToUnlock;
        isOneTimeBuy = false;
        price = revivePrice;
    }

    std::string GetContentID() const override { return "ReviveByGem"; }
    std::string_view className() const override { return "ReviveByGem"; }
};

}  // namespace rr
