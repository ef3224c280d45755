#include "game/data/GameSetting.h"

#include "game/data/JsonRecordLimits.h"

#include <string>

namespace rr {

GameSetting GameSetting::FromJson(std::string_view text) {
    const nlohmann::json json = JsonRecord::Parse(text);
    JsonRecord::RequireObject(json, "The game settings");
    GameSetting s;
    // Each range reaches far past the shipped value and stops short of what breaks the game: a
    // negative price or gift, a swipe that moves nothing, waves that swallow the screen.
    using JsonRecord::ReadWithin;
    using Count = JsonRecord::Range<std::int32_t>;
    using Factor = JsonRecord::Range<float>;
    constexpr Count kGems{0, 1'000'000};
    constexpr Count kSongCount{0, 1'000'000};
    ReadWithin(json, "miscReviveOfferDuration", s.miscReviveOfferDuration, Count{0, 600});
    ReadWithin(json, "miscGachaSpinSpeed", s.miscGachaSpinSpeed, Count{0, 100});
    JsonRecord::Read(json, "miscScoreAnimSpeed", s.miscScoreAnimSpeed);  // not read by the game
    ReadWithin(json, "requiredGemToRevive", s.requiredGemToRevive, kGems);
    ReadWithin(json, "gemForNewUser", s.gemForNewUser, kGems);
    ReadWithin(json, "gemPerRewardAds", s.gemPerRewardAds, kGems);
    ReadWithin(json, "swipeSensitive", s.swipeSensitive, Factor{0.01f, 100.0f});
    JsonRecord::Read(json, "swipeMaxPlayerSpeed", s.swipeMaxPlayerSpeed);  // not read by the game
    ReadWithin(json, "miscShockWaveMargin", s.miscShockWaveMargin, Factor{0.0f, 10.0f});
    ReadWithin(json, "miscShockWaveStrongWaveStrength", s.miscShockWaveStrongWaveStrength, Factor{0.0f, 100.0f});
    ReadWithin(json, "miscShockWaveWeakWaveStrength", s.miscShockWaveWeakWaveStrength, Factor{0.0f, 100.0f});
    ReadWithin(json, "tutorialDuration", s.tutorialDuration, kSongCount);
    ReadWithin(json, "minPlayBeforeShowAds", s.minPlayBeforeShowAds, kSongCount);
    JsonRecord::Read(json, "nextSongStrategy", s.nextSongStrategy);
    if (s.nextSongStrategy.size() > kMaxNextSongSteps)
        throw nlohmann::json::out_of_range::create(
            406, "\"nextSongStrategy\": " + std::to_string(s.nextSongStrategy.size()) + " steps, more than " +
                     std::to_string(kMaxNextSongSteps),
            &json);
    return s;
}

}  // namespace rr
