/*
 * Converts a song's best result to and from JSON and keeps it in the player preferences under a
 * key per song, repairing out-of-range numbers on reading.
 */
#include "game/data/SongRecord.h"

#include "game/core/SingletonMono.h"
#include "game/data/JsonRecord.h"
#include "game/data/PlayerPrefsStorage.h"

#include <limits>

namespace rr {

std::string SongRecord::PlayerPrefsKey(std::int32_t songID) { return "SongRecord/" + std::to_string(songID); }

std::optional<SongRecord> SongRecord::LoadFromPlayerPrefs(std::int32_t songID) {
    return SingletonMono<PlayerPrefsStorage>::Instance()->LoadJsonObject<SongRecord>(PlayerPrefsKey(songID));
}

bool SongRecord::SaveToPlayerPrefs(const SongRecord& songRecord) {
    // The key comes from the record itself, so a default record, with songID -1, goes under
    // "SongRecord/-1".
    return SingletonMono<PlayerPrefsStorage>::Instance()->SaveObjectAsJson(PlayerPrefsKey(songRecord.songID), songRecord);
}

nlohmann::ordered_json SongRecord::ToJson() const {
    return {{"songID", songID}, {"achievedStars", achievedStars}, {"achievedScore", achievedScore}};
}

SongRecord SongRecord::FromJson(const nlohmann::json& json, const std::string& what) {
    JsonRecord::RequireObject(json, "A song record");
    SongRecord r;
    JsonRecord::Read(json, "songID", r.songID);
    // Needs songID to be read first: without a caller's label, warnings name the song by it, as
    // song -1 when the member is missing.
    const std::string label = what.empty() ? "The song record of song " + std::to_string(r.songID) : what;
    // For example, 5 stars become 3 and -2 become 0.
    JsonRecord::ReadWithin(json, "achievedStars", r.achievedStars, 0, kMaxStars, label);
    JsonRecord::ReadWithin(json, "achievedScore", r.achievedScore, 0, std::numeric_limits<std::int32_t>::max(), label);
    return r;
}

}  // namespace rr
