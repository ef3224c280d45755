#pragma once
// SongRecord: the player's best on one song — stars and score. Kept inside the player record; the
// stand-alone pair below (its own preference key per song) exists but the game does not use it.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace rr {

struct SongRecord {
    /// The stars a level gives at most.
    static constexpr std::int32_t kMaxStars = 3;

    std::int32_t songID = -1;
    std::int32_t achievedStars = 0;  ///< best stars reached
    std::int32_t achievedScore = 0;  ///< best score reached

    /// "SongRecord/<songID>".
    static std::string PlayerPrefsKey(std::int32_t songID);
    /// The record stored under the song's own key, if any.
    static std::optional<SongRecord> LoadFromPlayerPrefs(std::int32_t songID);
    static bool SaveToPlayerPrefs(const SongRecord& songRecord);

    nlohmann::ordered_json ToJson() const;
    /// Missing or null members keep the defaults; a member of the wrong kind throws. Stars outside
    /// 0 to kMaxStars and a negative score are repaired to the nearest sound value (a warning).
    /// `what` names the record in repair warnings (default: "The song record of song <songID>").
    static SongRecord FromJson(const nlohmann::json& json, const std::string& what = {});

    friend bool operator==(const SongRecord&, const SongRecord&) = default;
};

}  // namespace rr
