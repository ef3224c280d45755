/*
 * Builds the game settings from JSON text. It starts from GameSetting's own defaults, passes each
 * numeric member to RequireWithin with its range, then reads the song strategy and limits its
 * length. A throw discards the partly filled object, so callers never see half-read settings.
 */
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
    using JsonRecord::RequireWithin;
    using Count = JsonRecord::Range<std::int32_t>;
    using Factor = JsonRecord::Range<float>;
    // The same ceiling of a million as the catalogue's prices and gem counts. Zero is inside the
    // range, so a free revive or no gift for new users can be configured.
    constexpr Count kGems{0, 1'000'000};
    constexpr Count kSongCount{0, 1'000'000};
    RequireWithin(json, "miscReviveOfferDuration", s.miscReviveOfferDuration, Count{0, 600});
    RequireWithin(json, "miscGachaSpinSpeed", s.miscGachaSpinSpeed, Count{0, 100});
    RequireWithin(json, "miscScoreAnimSpeed", s.miscScoreAnimSpeed, Count{0, 1'000'000});
    RequireWithin(json, "requiredGemToRevive", s.requiredGemToRevive, kGems);
    RequireWithin(json, "gemForNewUser", s.gemForNewUser, kGems);
    RequireWithin(json, "gemPerRewardAds", s.gemPerRewardAds, kGems);
    RequireWithin(json, "swipeSensitive", s.swipeSensitive, Factor{0.01f, 100.0f});
    RequireWithin(json, "swipeMaxPlayerSpeed", s.swipeMaxPlayerSpeed, Factor{0.0f, 1000.0f});
    RequireWithin(json, "miscShockWaveMargin", s.miscShockWaveMargin, Factor{0.0f, 10.0f});
    RequireWithin(json, "miscShockWaveStrongWaveStrength", s.miscShockWaveStrongWaveStrength, Factor{0.0f, 100.0f});
    RequireWithin(json, "miscShockWaveWeakWaveStrength", s.miscShockWaveWeakWaveStrength, Factor{0.0f, 100.0f});
    // Shares the song-count range, so despite its name this is bounded as a number of songs and
    // not as a time.
    RequireWithin(json, "tutorialDuration", s.tutorialDuration, kSongCount);
    RequireWithin(json, "minPlayBeforeShowAds", s.minPlayBeforeShowAds, kSongCount);
    JsonRecord::Read(json, "nextSongStrategy", s.nextSongStrategy);
    // The number of steps is known only after the read, so the limit is tested here. A list of
    // exactly kMaxNextSongSteps passes; one step more throws the library's out_of_range error, as
    // the catalogue readers do.
    if (s.nextSongStrategy.size() > kMaxNextSongSteps)
        throw nlohmann::json::out_of_range::create(
            406, "\"nextSongStrategy\": " + std::to_string(s.nextSongStrategy.size()) + " steps, more than " +
                     std::to_string(kMaxNextSongSteps),
            &json);
    return s;
}

}  // namespace rr
