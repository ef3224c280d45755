/*
 * Converts the settings to and from JSON and bounds their values. FromJson starts from a
 * default-made object and passes each field by reference to a reader for its kind, which
 * overwrites it only with something usable and otherwise leaves the default. The readers share one
 * repairs list, and a non-empty list makes SettingsService store the settings again.
 */
#include "game/settings/PlayerSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

// NaN is tested first because it compares false with both bounds, so std::clamp would hand it
// back.
float ClampVolume(float v, float fallback) { return std::isnan(v) ? fallback : std::clamp(v, 0.0f, 1.0f); }

void ReadVolume(const nlohmann::json& json, const char* name, float& value, std::vector<std::string>& repairs) {
    const auto it = json.find(name);
    if (it == json.end()) return;
    // The caller's value is still the default here, so it serves for text such as "loud" as well
    // as for NaN.
    const float fallback = value;
    if (!it->is_number()) {
        repairs.push_back(fmt::format("\"{}\" is {}, not a number; it is repaired to {:g}", name, it->dump(), fallback));
        return;
    }
    const double read = it->get<double>();
    value = ClampVolume(static_cast<float>(read), fallback);
    if (static_cast<double>(value) != read)
        repairs.push_back(fmt::format("\"{}\" {} is outside 0 to 1; it is repaired to {:g}", name, it->dump(), value));
}

void ReadOffset(const nlohmann::json& json, std::int32_t& value, std::vector<std::string>& repairs) {
    const auto it = json.find("audioOffsetMs");
    if (it == json.end()) return;
    if (!it->is_number()) {
        repairs.push_back(fmt::format("\"audioOffsetMs\" is {}, not a number; it is repaired to {}", it->dump(), value));
        return;
    }
    const double read = it->get<double>();
    // Casting a NaN to an integer is undefined, so the value stays as it came in.
    if (std::isnan(read)) return;
    // Bounding happens while the number is still a double, so a huge one such as 1e12 becomes 500
    // before the cast to 32 bits.
    const double bounded = std::clamp(std::round(read), double{PlayerSettings::kMinAudioOffsetMs},
                                      double{PlayerSettings::kMaxAudioOffsetMs});
    value = static_cast<std::int32_t>(bounded);
    // Catches rounding and bounding alike: 12.6 became 13 and 900 became 500, while 12.0 passes
    // without a repair.
    if (bounded != read)
        repairs.push_back(fmt::format("\"audioOffsetMs\" {} is not a whole number from {} to {}; it is repaired to {}",
                                      it->dump(), PlayerSettings::kMinAudioOffsetMs, PlayerSettings::kMaxAudioOffsetMs, value));
}

void ReadFlag(const nlohmann::json& json, const char* name, bool& value, std::vector<std::string>& repairs) {
    const auto it = json.find(name);
    if (it == json.end()) return;
    if (it->is_boolean()) {
        value = it->get<bool>();
    } else if (it->is_number()) {  // 0 and 1 as an older writer or a hand edit might leave them
        // Every number but zero counts as true, 2 and -1 included. The repair is noted even for 0
        // and 1, so that a real boolean gets stored.
        value = it->get<double>() != 0.0;
        repairs.push_back(fmt::format("\"{}\" is {}, not true or false; it is read as {}", name, it->dump(), value));
    } else {
        repairs.push_back(fmt::format("\"{}\" is {}, not true or false; it is repaired to {}", name, it->dump(), value));
    }
}

}  // namespace

// Bounds values set in code, which never went through the readers. The flags need nothing, as both
// their values are valid.
PlayerSettings PlayerSettings::Sanitized() const {
    const PlayerSettings defaults;
    PlayerSettings s = *this;
    s.musicVolume = ClampVolume(musicVolume, defaults.musicVolume);
    s.effectsVolume = ClampVolume(effectsVolume, defaults.effectsVolume);
    s.audioOffsetMs = std::clamp(audioOffsetMs, kMinAudioOffsetMs, kMaxAudioOffsetMs);
    return s;
}

// The member names must match those FromJson looks up; a name changed on one side only would read
// back as absent and fall to its default.
nlohmann::ordered_json PlayerSettings::ToJson() const {
    return {{"musicVolume", musicVolume},     {"effectsVolume", effectsVolume}, {"audioOffsetMs", audioOffsetMs},
            {"fullscreen", fullscreen},       {"reducedMotion", reducedMotion}, {"showFrameRate", showFrameRate}};
}

// Repairs are appended, and the list is not cleared first.
PlayerSettings PlayerSettings::FromJson(const nlohmann::json& json, std::vector<std::string>& repairs) {
    PlayerSettings s;
    if (!json.is_object()) {
        repairs.push_back(fmt::format("the settings are {}, not an object; the defaults are used", json.type_name()));
        return s;
    }
    ReadVolume(json, "musicVolume", s.musicVolume, repairs);
    ReadVolume(json, "effectsVolume", s.effectsVolume, repairs);
    ReadOffset(json, s.audioOffsetMs, repairs);
    ReadFlag(json, "fullscreen", s.fullscreen, repairs);
    ReadFlag(json, "reducedMotion", s.reducedMotion, repairs);
    ReadFlag(json, "showFrameRate", s.showFrameRate, repairs);
    return s;
}

}  // namespace rr
