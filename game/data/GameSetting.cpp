#include "game/data/GameSetting.h"

#include "game/data/JsonRecord.h"

namespace rr {

GameSetting GameSetting::FromJson(std::string_view text) {
    const nlohmann::json json = JsonRecord::Parse(text);
    JsonRecord::RequireObject(json, "The game settings");
    GameSetting s;
    JsonRecord::Read(json, "miscReviveOfferDuration", s.miscReviveOfferDuration);
    JsonRecord::Read(json, "miscGachaSpinSpeed", s.miscGachaSpinSpeed);
    JsonRecord::Read(json, "miscScoreAnimSpeed", s.miscScoreAnimSpeed);
    JsonRecord::Read(json, "requiredGemToRevive", s.requiredGemToRevive);
    JsonRecord::Read(json, "gemForNewUser", s.gemForNewUser);
    JsonRecord::Read(json, "gemPerRewardAds", s.gemPerRewardAds);
    JsonRecord::Read(json, "swipeSensitive", s.swipeSensitive);
    JsonRecord::Read(json, "swipeMaxPlayerSpeed", s.swipeMaxPlayerSpeed);
    JsonRecord::Read(json, "miscShockWaveMargin", s.miscShockWaveMargin);
    JsonRecord::Read(json, "miscShockWaveStrongWaveStrength", s.miscShockWaveStrongWaveStrength);
    JsonRecord::Read(json, "miscShockWaveWeakWaveStrength", s.miscShockWaveWeakWaveStrength);
    JsonRecord::Read(json, "tutorialDuration", s.tutorialDuration);
    JsonRecord::Read(json, "minPlayBeforeShowAds", s.minPlayBeforeShowAds);
    JsonRecord::Read(json, "nextSongStrategy", s.nextSongStrategy);
    return s;
}

}  // namespace rr
