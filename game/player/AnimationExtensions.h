#pragma once
// AnimationExtensions: how long clips and chains of clips play, given the level's speed-up of the
// runner's animations (the track's speed over the speed the clips were made for). The track's end
// and the end-of-song stop are sized by these.

#include "engine/anim/AnimationClip.h"

#include <memory>
#include <span>

namespace rr {

struct MapSetting;

class AnimationExtensions {
public:
    /// Seconds the chain lasts: each clip's length ÷ (its speed × kLengthFactor ÷ kDefaultLengthFactor);
    /// speed 1 where `animPlaySpeed` has no entry, factor 1 without a map setting. Every clip must
    /// exist: a missing one throws std::invalid_argument.
    static float GetTotalAnimLength(std::span<const std::shared_ptr<const engine::AnimationClip>> animationClips,
                                    const MapSetting* mapSetting = nullptr, std::span<const float> animPlaySpeed = {});
    /// kLengthFactor ÷ kDefaultLengthFactor × desireSpeed.
    static float GetAnimScaledSpeed(float desireSpeed, float kLengthFactor, float kDefaultLengthFactor);
    /// The clip's length ÷ speed, seconds.
    static float GetAnimScaledLength(const engine::AnimationClip& clip, float speed);
};

}  // namespace rr
