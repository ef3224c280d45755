#pragma once
// PlayerSettings: the player's own choices for how the game sounds and looks: the music and effects
// volumes, the audio offset, fullscreen, reduced motion and the frame-rate meter. Kept as one JSON
// text in the preference store (SettingsService does that).
// FromJson never fails: a member of the wrong kind, out of range or not a number is repaired to the
// nearest sound value (or the default) and each repair is described in `repairs`; an absent member
// takes its default.
// Does not: apply anything, or read the store.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace rr {

struct PlayerSettings {
    static constexpr std::int32_t kMinAudioOffsetMs = -500;
    static constexpr std::int32_t kMaxAudioOffsetMs = 500;

    float musicVolume = 1.0f;    ///< 0 to 1
    float effectsVolume = 1.0f;  ///< 0 to 1
    /// Milliseconds the sound is heard after the game plays it; positive for a slow sound system.
    std::int32_t audioOffsetMs = 0;
    bool fullscreen = false;
    bool reducedMotion = false;  ///< fewer particles, no camera motion of its own
    bool showFrameRate = false;

    /// The same settings within their bounds (a NaN volume is the default).
    PlayerSettings Sanitized() const;

    nlohmann::ordered_json ToJson() const;
    /// Anything but an object gives the defaults (one repair says so).
    static PlayerSettings FromJson(const nlohmann::json& json, std::vector<std::string>& repairs);

    bool operator==(const PlayerSettings&) const = default;
};

}  // namespace rr
