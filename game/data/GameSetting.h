#pragma once
// GameSetting: the game-wide tuning values (gem amounts, revive price and countdown, swipe
// sensitivity, tutorial and ad thresholds, the next-song recommendation steps). Read from JSON
// during loading; everything reads it through Instance(), which GameSettingLoader fills.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

struct GameSetting {
    std::int32_t miscReviveOfferDuration = 5;  ///< seconds the revive offer counts down
    std::int32_t miscGachaSpinSpeed = 4;       ///< whole turns of the reward wheel per spin
    std::int32_t miscScoreAnimSpeed = 100;     ///< not read by the game
    std::int32_t requiredGemToRevive = 10;     ///< gem price of a revive
    std::int32_t gemForNewUser = 100;          ///< gems a new player record starts with
    std::int32_t gemPerRewardAds = 20;         ///< gems of the home screen's free-gems video
    float swipeSensitive = 1.0f;               ///< finger drag to sideways runner movement
    float swipeMaxPlayerSpeed = 10.0f;         ///< not read by the game
    float miscShockWaveMargin = 0.1f;          ///< inset of the beat shock wave on rounded platforms
    float miscShockWaveStrongWaveStrength = 1.6f;
    float miscShockWaveWeakWaveStrength = 2.3f;
    std::int32_t tutorialDuration = 3;      ///< below this many completed songs, lifting the finger pauses
    std::int32_t minPlayBeforeShowAds = 3;  ///< interstitials start once this many songs are completed
    /// Steps that pick the recommended next song, in order.
    std::vector<std::string> nextSongStrategy = {"unfinish", "gem", "ads", "random"};

    static constexpr std::string_view kNextSongStep_Unfinish = "unfinish";
    static constexpr std::string_view kNextSongStep_Gem = "gem";
    static constexpr std::string_view kNextSongStep_Ads = "ads";
    static constexpr std::string_view kNextSongStep_Random = "random";

    /// The settings GameSettingLoader has loaded; null until then.
    static const GameSetting* Instance();

    /// More recommendation steps than there are kinds of step, with room for new ones.
    static constexpr std::size_t kMaxNextSongSteps = 16;

    /// Reads a settings JSON object; missing members keep the defaults. Throws nlohmann::json
    /// errors on bad text, a member of the wrong kind, or a number outside the range the game can
    /// use (negative gems or counts, a swipe sensitivity that is not positive), naming the member.
    static GameSetting FromJson(std::string_view text);
};

}  // namespace rr
