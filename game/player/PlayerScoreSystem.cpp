/*
 * Turns trigger contacts and music progress into points and stars kept in the scene storage, and
 * announces the changes. A contact adds the points the map setting gives for it; AddScore stores
 * the sum, then raises the score event and, when the record is beaten, the best-score event. Stars
 * take a separate path, driven by the music's note index. No total is kept in a field here, so
 * reads and writes of both values go through the storage.
 */
#include "game/player/PlayerScoreSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/data/MemoryStorage.h"
#include "game/data/PlayerData.h"
#include "game/data/SongRecord.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/map/MusicNote.h"
#include "game/player/VibrationService.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace rr {

MemoryDictionaryStorage& PlayerScoreSystem::SceneStorage() { return SingletonMono<MemoryStorage>::Instance()->scene; }

SongRecord* PlayerScoreSystem::CurrentSongRecord() {
    PlayerData* data = SingletonMono<PlayerData>::Instance();
    return data ? data->currentSongRecord() : nullptr;
}

std::int32_t PlayerScoreSystem::Score() const { return SceneStorage().Load<std::int32_t>(_kScoreKey, 0); }
void PlayerScoreSystem::SetScore(std::int32_t value) { SceneStorage().Save<std::int32_t>(_kScoreKey, value); }
std::int32_t PlayerScoreSystem::Stars() const { return SceneStorage().Load<std::int32_t>(_kStarsKey, 0); }
void PlayerScoreSystem::SetStars(std::int32_t value) { SceneStorage().Save<std::int32_t>(_kStarsKey, value); }

void PlayerScoreSystem::OnPlayerEnterTrigger(TriggerType triggerType, engine::BoxCollider& collider) {
    if (triggerType == TriggerType::AfterLeavePlatformTrigger) {
        OnPlayerHitTheEndOfPlatform();
    } else if (triggerType == TriggerType::MusicNoteTrigger) {
        OnPlayerHitNote(collider);
        SingletonMono<VibrationService>::Instance()->Vibrate();
    }
}

void PlayerScoreSystem::OnPlayerHitNote(engine::BoxCollider& collider) {
    // Hiding needs a MusicNote at or above the collider that has a visual; the points below do not
    // depend on it.
    if (auto* note = collider.gameObject().GetComponentInParent<MusicNote>(); note && note->visualNote)
        note->visualNote->SetActive(false);
    if (mapSetting) AddScore(mapSetting->scoreOnHitANote);
}

void PlayerScoreSystem::OnPlayerHitTheEndOfPlatform() {
    if (mapSetting) AddScore(mapSetting->scoreOnCompleteAPlatform);
}

void PlayerScoreSystem::AddScore(std::int32_t addedScore) {
    // Saturates at the ends of the 32-bit range rather than wrap (a wrapped best score would be lost).
    const std::int64_t sum = std::int64_t{Score()} + addedScore;
    // The sum is taken in 64 bits so that it cannot overflow before the clamp: 2147483600 + 100
    // gives 2147483700, which becomes 2147483647.
    const auto score = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    // Stored before the events are raised, so a listener that calls Score() reads the new value.
    SetScore(score);
    OnScoreChanged.Invoke(score);
    SongRecord* record = CurrentSongRecord();
    // Equalling the record does not beat it. Once beaten, the record follows the score, so each
    // further gain raises the best-score event again.
    if (record && record->achievedScore < score) {
        record->achievedScore = score;
        isBestScore = true;
        OnBestScoreAchieved.Invoke(score);
    }
}

// From the last star down to the first not yet earned: the highest star whose note the music has
// passed gives the count, so several stars can come at once and none is ever taken back.
void PlayerScoreSystem::OnNoteIndexChanged(int noteIndex, float) {
    if (!mapSetting) return;
    const auto& stars = mapSetting->starPositions;
    const std::int32_t earned = Stars();
    std::int32_t reached = earned;
    // With stars at notes 10, 20 and 30, none earned and noteIndex 25, i = 2 fails (30 is not
    // below 25), i = 1 matches and reached becomes 2.
    for (int i = static_cast<int>(stars.size()) - 1; i >= earned; --i) {
        // A star whose note is not fixed yet (-1) is not reached by the first note.
        const std::int32_t starNote = stars[static_cast<std::size_t>(i)].noteIndex;
        if (starNote >= 0 && starNote < noteIndex) {
            reached = i + 1;
            break;
        }
    }
    if (reached == earned) return;
    SetStars(reached);
    // The record only rises: a run with fewer stars than recorded leaves it alone.
    if (SongRecord* record = CurrentSongRecord(); record && record->achievedStars < reached)
        record->achievedStars = reached;
    engine::Log::Info(fmt::format("Star Changed {}", reached));
    OnStarChanged.Invoke(reached);
}

void PlayerScoreSystem::StoreInAdvance() {
    SetScore(Score());
    SetStars(Stars());
}

// Reads and announces only: the record and isBestScore stay as they are, and the best-score event
// is not raised.
void PlayerScoreSystem::ForceUpdate() {
    const std::int32_t score = Score();
    const std::int32_t stars = Stars();
    engine::Log::Info(fmt::format("Force Update Score = {} | Star = {}", score, stars));
    OnScoreChanged.Invoke(score);
    OnStarChanged.Invoke(stars);
}

void PlayerScoreSystem::KeepHighestComboAndResetComboPoint(engine::BoxCollider&) {}

}  // namespace rr
