#pragma once
// MapSetting: a song's tuning record. Its audio and note text, scoring, the time and distance
// constants the track is built from, the runner's physics constants and its death and victory
// animation chains. A shared data asset: the level holds it by reference and every gameplay
// component reads the same record. Only `starPositions` is written at run time, and never saved.
//
// Also the one place for the quantities derived from it (track depth, chain lengths, end padding).

#include "game/gameplay/MusicStarPosition.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AnimationClip;
class TextAsset;
}  // namespace engine

namespace rr {

using AnimationClipRef = std::shared_ptr<const engine::AnimationClip>;

struct MapSetting {
    /// The asset's name; the song content's assetName finds it.
    std::string name;

    bool kEnableDebug = false;                          ///< shows each music note's id
    std::shared_ptr<const engine::AudioClip> music;     ///< the song's audio
    std::shared_ptr<const engine::TextAsset> songData;  ///< the song's notes as song text
    std::int32_t scoreOnHitANote = 15;
    std::int32_t scoreOnCompleteAPlatform = 20;
    /// In ascending order. The one part written at run time, on the shared record: the first level
    /// of a run works out each star's note index, and every later level of the run keeps it.
    mutable std::vector<MusicStarPosition> starPositions = {{0.3f, -1}, {0.6f, -1}, {1.0f, -1}};
    float kLengthFactor = 10.0f;         ///< track units per second of song: the track's length and speed
    float kDefaultLengthFactor = 15.0f;  ///< the length factor the animation clips were made for
    float kPaddingTimeLengthForLongPlatform = 0.01f;  ///< seconds at each end of a platform of several times
    float kPaddingTimeLengthForShortPlatform = 0.2f;  ///< seconds at each end of a platform of one time
    float kStartTimePadding = 3.0f;      ///< seconds of track in front of the first note
    float kMaxEndTimePadding = 1.0f;     ///< upper bound of the end padding, seconds
    float kPaddingTimeAfterEnd = 0.5f;   ///< seconds of track after the last platform
    std::int32_t kMapPlatformBufferCount = 3;    ///< platforms made in advance per template
    std::int32_t kMapDecoratorPreloadCount = 4;  ///< decorations placed when a track is first built
    float kDelayBeforeRetrievePlatform = 1.0f;   ///< seconds before a passed platform goes back to its pool
    float kMapPlatformLoadNextThreshold = 7.0f;  ///< seconds of song ahead of the music that are built
    float kMapPlatformAppearAnimDistance = 30.0f;  ///< track units a new platform slides in from
    float kMapPlatformAppearAnimDuration = 0.4f;   ///< seconds of that slide
    float kAllowErrorTime = 0.15f;            ///< seconds added to a jump's flight time
    float kAdditionalInvincibleTime = 0.4f;   ///< grace seconds after leaving a platform
    float kGravityAcceleration = -9.8f;       ///< units per second squared
    float kBiasedGravityAcceleration = -20.0f;  ///< between two slope platforms
    float kMaxBlendingAnimDuration = 0.2f;    ///< cross-fade length of the runner's animations
    std::vector<AnimationClipRef> defaultDieAnim;
    std::vector<AnimationClipRef> leftDieAnim;
    std::vector<AnimationClipRef> rightDieAnim;
    std::vector<AnimationClipRef> wallDieAnim;
    std::vector<AnimationClipRef> beforeWinAnimChainStart;
    std::vector<AnimationClipRef> beforeWinAnimChainLoop;
    std::vector<AnimationClipRef> beforeWinAnimChainEnd;
    std::vector<AnimationClipRef> winAnimChain;
    float maxWinAnimPlayTime = 7.0f;  ///< upper bound of the victory animation, seconds
    AnimationClipRef idleAnim;

    /// Track depth of song time `songTime`, track units.
    float TrackDepth(float songTime) const { return songTime * kLengthFactor; }
    /// How much faster than authored the runner's clips play: kLengthFactor ÷ kDefaultLengthFactor.
    float AnimSpeedFactor() const { return kLengthFactor / kDefaultLengthFactor; }
    /// Seconds an animation chain lasts: each clip's length ÷ (its speed × AnimSpeedFactor()), the
    /// speed being 1 where `speeds` has no entry. Throws std::invalid_argument for a missing clip.
    float ChainLength(std::span<const AnimationClipRef> clips, std::span<const float> speeds = {}) const;
    /// Seconds of music after the last note: min(clip length − last note time + 0.2, kMaxEndTimePadding).
    float EndTimePadding(float clipLength, float lastNoteTime) const;
};

}  // namespace rr
