/*
 * Loads, changes and serialises the player's progress. LoadFromPlayerPrefs asks the storage for
 * the record, which calls FromJson; an exception thrown there comes back as an empty result, and
 * then the old text is copied aside and a new record is made. AddGem and ConsumeGem change only
 * the record in memory and report to analytics, so the storage and analytics singletons must be
 * available before a record is loaded. SaveToPlayerPrefs goes the other way through ToJson, whose
 * member names must match those FromJson reads.
 */
#include "game/data/PlayerRecord.h"

#include "engine/core/Log.h"
#include "game/core/SingletonMono.h"
#include "game/data/GameSetting.h"
#include "game/data/JsonRecord.h"
#include "game/data/PlayerPrefsStorage.h"
#include "game/services/AnalyticService.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace rr {
namespace {

// The gem amount of a float quantity, truncated toward zero; 0 for anything below 1 (NaN too).
std::int64_t WholeGems(float quantity) {
    // Written as a negated comparison because each comparison with NaN is false: NaN fails the
    // test and leaves here, where `quantity < 1.0f` would let it through to the cast. 0.99 gives 0
    // and 2.9 gives 2.
    if (!(quantity >= 1.0f)) return 0;
    // As a float the 32-bit maximum rounds up to 2147483648, so the test needs >= to catch that
    // value too. The largest float below it, 2147483520, still fits the integer.
    if (quantity >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(quantity);
}

// Accepts a key only when the whole of it is a number in the 32-bit range: "12" gives 12, while
// "12a" stops before the end and "99999999999" sets an error code. The exception ends the whole
// FromJson call, so one bad key makes the record unreadable.
std::int32_t SongIdOfKey(const std::string& key) {
    std::int32_t id = 0;
    const char* end = key.data() + key.size();
    const auto [ptr, ec] = std::from_chars(key.data(), end, id);
    if (key.empty() || ec != std::errc() || ptr != end)
        throw std::invalid_argument("song record key \"" + key + "\" is not a song ID");
    return id;
}

// Keeps the text of an unreadable record under a key of its own before a new record can be
// flushed over it.
void KeepUnreadableRecord(PlayerPrefsStorage& storage) {
    const std::string stem = PlayerRecord::BackupKeyPrefix() + LocalDateTime::CompactStamp(LocalDateTime::Clock::now());
    std::string key = stem;
    // Tries the stem, then "-2", "-3" and so on until a key is free, so an earlier backup is never
    // overwritten.
    for (int n = 2; storage.HasKey(key); ++n) key = stem + "-" + std::to_string(n);  // two in one second keep both
    // CopyKey rather than a string load and save, so that a value of another kind under the
    // record's key is kept as well.
    storage.CopyKey(PlayerRecord::PlayerPrefsKey(), key);
    engine::Log::Error("The stored player record cannot be read; its text is kept under \"" + key +
                       "\" and a new record is made");
}

}  // namespace

std::int32_t PlayerRecord::PlayerPlayDay(LocalDateTime::TimePoint now) const {
    // Without this, a clock set back by an hour would give -1, since floor rounds down. Days are
    // 24-hour spans from firstOpenTime, not calendar dates: 47 hours give 1, and a game first
    // opened at 23:00 is still on day 0 at 01:00.
    if (now < firstOpenTime) return 0;
    return static_cast<std::int32_t>(std::chrono::floor<std::chrono::days>(now - firstOpenTime).count());
}

PlayerRecord PlayerRecord::LoadFromPlayerPrefs() {
    PlayerPrefsStorage& storage = *SingletonMono<PlayerPrefsStorage>::Instance();
    if (std::optional<PlayerRecord> stored = storage.LoadJsonObject<PlayerRecord>(PlayerPrefsKey())) return *stored;

    // A stored JSON null is an absent record; anything else that did not load is unreadable.
    if (storage.HasKey(PlayerPrefsKey()) && storage.LoadString(PlayerPrefsKey(), "") != "null")
        KeepUnreadableRecord(storage);
    // Its firstOpenTime is the present moment through the member's initialiser, so play days start
    // here. The record is not stored yet; that takes a later SaveToPlayerPrefs.
    PlayerRecord record;
    const GameSetting* settings = GameSetting::Instance();
    if (!settings) engine::Log::Warning("The game settings are not loaded: a new player gets the default gems");
    // Granted through AddGem instead of setting gemCount, so the starting gems are reported like
    // other earnings.
    record.AddGem(static_cast<float>(settings ? settings->gemForNewUser : GameSetting{}.gemForNewUser), "new_user_gem");
    return record;
}

bool PlayerRecord::SaveToPlayerPrefs(const PlayerRecord& playerData) {
    return SingletonMono<PlayerPrefsStorage>::Instance()->SaveObjectAsJson(PlayerPrefsKey(), playerData);
}

bool PlayerRecord::AddGem(float quantity, std::string_view source) {
    const std::int64_t n = WholeGems(quantity);
    if (n <= 0) return false;
    // The sum is taken in 64 bits, because n is, and cannot wrap before the comparison. A balance
    // of 2147483600 plus 100 gems is refused whole, not filled up to the maximum.
    if (gemCount + n > std::numeric_limits<std::int32_t>::max()) {
        engine::Log::Error("AddGem: " + std::to_string(n) + " gems from " + std::string(source) +
                           " would overflow the balance of " + std::to_string(gemCount) + "; nothing is added");
        return false;
    }
    // Kept for the report, where "inventory" is the balance before the gems were added.
    const std::int32_t before = gemCount;
    gemCount = static_cast<std::int32_t>(gemCount + n);
    SingletonMono<AnalyticService>::Instance()->LogEvent(
        "earn_virtual_currency",
        AnalyticParams{{"virtual_currency_name", std::string("gem")},
                       {"value", static_cast<std::int32_t>(n)},
                       {"source", std::string(source)},
                       {"play_day", PlayerPlayDay()},
                       {"inventory", before}},
        ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
    return true;
}

bool PlayerRecord::ConsumeGem(float quantity, std::string_view source, std::string_view contentID) {
    const std::int64_t n = WholeGems(quantity);
    if (n <= 0) return false;
    // Compares with the untruncated quantity: a price of 10.5 is refused at 10 gems, yet at 11
    // gems it takes only 10.
    if (static_cast<float>(gemCount) < quantity) return false;
    // The balance is already reduced when the event is built, so "inventory" adds n back: spending
    // 20 of 50 leaves 30 and reports 50.
    gemCount = static_cast<std::int32_t>(gemCount - n);
    SingletonMono<AnalyticService>::Instance()->LogEvent(
        "spend_virtual_currency",
        AnalyticParams{{"virtual_currency_name", std::string("gem")},
                       {"value", static_cast<std::int32_t>(n)},
                       {"item_id", std::string(contentID)},
                       {"source", std::string(source)},
                       {"play_day", PlayerPlayDay()},
                       {"inventory", static_cast<std::int32_t>(n + gemCount)}},
        ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
    return true;
}

nlohmann::ordered_json PlayerRecord::ToJson() const {
    nlohmann::ordered_json songs = nlohmann::ordered_json::object();
    // JSON object keys are strings, so the song ID is written as decimal text, which SongIdOfKey
    // turns back into a number.
    for (const auto& [id, record] : songRecords) songs[std::to_string(id)] = record.ToJson();
    nlohmann::ordered_json owned = nlohmann::ordered_json::object();
    for (const auto& [id, content] : purchasedContents) {
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        // A null content still gets its key with an empty object, so the ownership is not lost.
        if (content) content->WriteJson(fields);
        owned[id] = fields;
    }
    nlohmann::ordered_json json;
    json["currentCharacterID"] = currentCharacterID;
    json["gemCount"] = gemCount;
    json["currentSongID"] = currentSongID;
    json["numberOfSongCompleted"] = numberOfSongCompleted;
    json["firstOpenTime"] = LocalDateTime::ToIso8601(firstOpenTime);
    json["songRecords"] = std::move(songs);
    json["purchasedContents"] = std::move(owned);
    return json;
}

// Fills a local record and returns it only at the end, so an exception on the way never hands out
// a half-read one.
PlayerRecord PlayerRecord::FromJson(const nlohmann::json& json) {
    JsonRecord::RequireObject(json, "The player record");
    PlayerRecord r;
    JsonRecord::Read(json, "currentCharacterID", r.currentCharacterID);
    constexpr std::string_view kRecord = "The stored player record";
    JsonRecord::ReadWithin(json, "gemCount", r.gemCount, 0, std::numeric_limits<std::int32_t>::max(), kRecord);
    JsonRecord::Read(json, "currentSongID", r.currentSongID);  // one not in the catalogue falls back to the first song
    JsonRecord::ReadWithin(json, "numberOfSongCompleted", r.numberOfSongCompleted, 0, kMaxSongsCompleted, kRecord);
    std::string firstOpen;
    JsonRecord::Read(json, "firstOpenTime", firstOpen);
    // Without a stored time the default stands, which is the moment of this load, and play days
    // count from there.
    if (!firstOpen.empty()) r.firstOpenTime = LocalDateTime::ParseIso8601(firstOpen);

    if (const auto it = json.find("songRecords"); it != json.end() && !it->is_null()) {
        JsonRecord::RequireObject(*it, "songRecords");
        for (const auto& [key, value] : it->items()) {
            const std::int32_t id = SongIdOfKey(key);
            SongRecord song = SongRecord::FromJson(value, "The song record under \"" + key + "\"");
            // The key is what the game looks the record up by.
            if (song.songID != id) {
                engine::Log::Warning(fmt::format("{}: the song record under \"{}\" has \"songID\" {}; it is repaired to {}",
                                                 kRecord, key, song.songID, id));
                // A record with "songID" 3 under the key "7" becomes song 7, keeping its results.
                song.songID = id;
            }
            r.songRecords[id] = song;
        }
    }
    if (const auto it = json.find("purchasedContents"); it != json.end() && !it->is_null()) {
        JsonRecord::RequireObject(*it, "purchasedContents");
        for (const auto& [key, value] : it->items()) {
            JsonRecord::RequireObject(value, "An owned content");
            // A plain AContent stands in for whatever class was bought, so a dynamic_cast to
            // SongContent fails after a reload; OwnedSongCount therefore looks at the key too.
            auto content = std::make_shared<AContent>();
            content->ReadBaseJson(value);
            r.purchasedContents[key] = std::move(content);
        }
    }
    return r;
}

}  // namespace rr
