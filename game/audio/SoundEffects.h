#pragma once
// The interface's and the effects' short sounds: OGG files in the shipped data's sounds folder
// (AssetBundle/Android/sounds/<name>.ogg, made by `rr-tool audio sfx`), each decoded once and
// shared by every source that plays it.
// Does not: play anything (an AudioSource does) or load music (map settings do).

#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
}

namespace rr::sounds {

inline constexpr std::string_view kButtonTap = "ButtonTap";
inline constexpr std::string_view kGemArrived = "GemArrived";
inline constexpr std::string_view kGemExplode = "GemExplode";
inline constexpr std::string_view kWheelSpin = "WheelSpin";      ///< the reward wheel turning
inline constexpr std::string_view kNoteCaught = "NoteCaught";
inline constexpr std::string_view kLanding = "Landing";
inline constexpr std::string_view kDeath = "Death";
inline constexpr std::string_view kStarReached = "StarReached";
inline constexpr std::string_view kWin = "Win";

/// The sound `name` of the current engine's shipped data; null (and one warning in the log per
/// name) when the file is missing or unreadable: the game goes on silently.
std::shared_ptr<const engine::AudioClip> SoundEffect(std::string_view name);

}  // namespace rr::sounds
