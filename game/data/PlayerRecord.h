#pragma once
// PlayerRecord: the player's progress, persisted as one JSON text under "PlayerData": the gem
// balance, the chosen song and character, the completed-song count, when the game was first
// opened, the best result per song and the set of owned contents. Every gem change goes through
// AddGem and ConsumeGem, which also report it to analytics; neither writes to storage — the whole
// record is written before every flush.

#include "game/data/AContent.h"
#include "game/data/LocalDateTime.h"
#include "game/data/SongRecord.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace rr {

struct PlayerRecord {
    /// More levels won than anyone plays; the count stays far from overflowing as it grows.
    static constexpr std::int32_t kMaxSongsCompleted = 1'000'000'000;

    std::int32_t currentCharacterID = 0;
    std::int32_t gemCount = 0;  ///< never negative
    std::int32_t currentSongID = -1;
    std::int32_t numberOfSongCompleted = 0;
    /// Start of the player's play days: when the record was made.
    LocalDateTime::TimePoint firstOpenTime = LocalDateTime::Clock::now();
    std::map<std::int32_t, SongRecord> songRecords;
    /// The owned contents by content ID. Read back from storage they are plain contents: only the
    /// keys matter then.
    std::map<std::string, std::shared_ptr<const AContent>> purchasedContents;

    /// Whole days (rounded down) from firstOpenTime to `now`; 0 when the clock reads earlier.
    std::int32_t PlayerPlayDay(LocalDateTime::TimePoint now) const;
    std::int32_t PlayerPlayDay() const { return PlayerPlayDay(LocalDateTime::Clock::now()); }

    /// "PlayerData".
    static std::string PlayerPrefsKey() { return "PlayerData"; }
    /// The stored record; a new one with the new-user gems when there is none or it cannot be
    /// read. An unreadable text is first kept under a backup key (see BackupKeyPrefix).
    static PlayerRecord LoadFromPlayerPrefs();
    static bool SaveToPlayerPrefs(const PlayerRecord& playerData);
    /// Unreadable player records are kept as "PlayerData.unreadable.<local time>".
    static std::string BackupKeyPrefix() { return PlayerPrefsKey() + ".unreadable."; }

    /// Adds `quantity` gems, truncated toward zero; false (and nothing reported) when that is not
    /// positive or the balance would overflow. Reports "earn_virtual_currency".
    bool AddGem(float quantity, std::string_view source);
    /// Takes `quantity` gems, truncated toward zero; false when that is not positive or the balance
    /// is below `quantity`. Reports "spend_virtual_currency".
    bool ConsumeGem(float quantity, std::string_view source, std::string_view contentID);

    /// The seven members in declaration order; owned contents with their data fields.
    nlohmann::ordered_json ToJson() const;
    /// Missing or null members keep the defaults (maps stay empty); a member of the wrong kind, a
    /// song key that is not a number or an unreadable date-time throws. Values that cannot be are
    /// repaired to the nearest sound one, with a warning, so the rest of the progress is kept: a
    /// negative gem balance or completed count becomes 0 (the count is capped at
    /// kMaxSongsCompleted), a song record's stars and score as SongRecord::FromJson says, and a
    /// song record whose songID is not its key takes the key's ID.
    static PlayerRecord FromJson(const nlohmann::json& json);
};

}  // namespace rr
