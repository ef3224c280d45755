#pragma once
// PlayerScoreSystem: the level's score and stars. Points come from hitting a note and from
// reaching the end of a platform; a star is earned once the music has passed its note. Both values
// live in the scene storage, so they survive a revive (the gameplay objects are rebuilt, the scene
// stays) and start from zero when the scene is unloaded. Beating the current song's best score or
// stars raises them in the song's record (in memory; saving is the player data's business).
// One per level, reached through SingletonMono.

#include "engine/core/Event.h"
#include "game/core/SingletonMono.h"
#include "game/player/TriggerType.h"

#include <cstdint>
#include <string>

namespace engine {
class BoxCollider;
}

namespace rr {

struct MapSetting;
class MemoryDictionaryStorage;
struct SongRecord;

class PlayerScoreSystem : public SingletonMono<PlayerScoreSystem> {
    RR_COMPONENT(PlayerScoreSystem)
public:
    const std::string _kScoreKey = "PlayerScoreSystem/kScoreKey";
    const std::string _kStarsKey = "PlayerScoreSystem/kStarsKey";
    bool isBestScore = false;                ///< this level has beaten the song's recorded best
    const MapSetting* mapSetting = nullptr;  ///< injected by the composer: points and star positions
    /// The new score / the new best score / the new star count. Listeners run in the order added.
    engine::Event<std::int32_t> OnScoreChanged;
    engine::Event<std::int32_t> OnBestScoreAchieved;
    engine::Event<std::int32_t> OnStarChanged;

    std::int32_t Score() const;
    void SetScore(std::int32_t value);
    std::int32_t Stars() const;
    void SetStars(std::int32_t value);

    /// Listener of the sensor's entry event: a hit note and the end of a platform score.
    void OnPlayerEnterTrigger(TriggerType triggerType, engine::BoxCollider& collider);
    /// Hides the note's body and adds the points of a note.
    void OnPlayerHitNote(engine::BoxCollider& collider);
    void OnPlayerHitTheEndOfPlatform();
    void AddScore(std::int32_t addedScore);
    /// Listener of the music clock: the stars whose note the music has passed. The time is not used.
    void OnNoteIndexChanged(int noteIndex, float musicTime);
    /// Stores the score and the stars at what they are now (0 when never stored), so that the
    /// storage makes their entries before play and storing them later only replaces a value.
    void StoreInAdvance();
    /// Announces the stored score and stars again (to a HUD rebuilt after a revive).
    void ForceUpdate();
    /// Listener of the catcher's missed-note event; no combo is counted, so it does nothing.
    void KeepHighestComboAndResetComboPoint(engine::BoxCollider& other);

private:
    static MemoryDictionaryStorage& SceneStorage();
    /// The current song's record; null without a current song.
    static SongRecord* CurrentSongRecord();
};

}  // namespace rr
