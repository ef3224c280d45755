/*
 * Works out how long clips last once their speed is scaled by the ratio of two length factors,
 * leaving the sum over a chain to MapSetting.
 */
#include "game/player/AnimationExtensions.h"

#include "game/gameplay/MapSetting.h"

namespace rr {

float AnimationExtensions::GetTotalAnimLength(std::span<const std::shared_ptr<const engine::AnimationClip>> animationClips,
                                              const MapSetting* mapSetting, std::span<const float> animPlaySpeed) {
    // Without a map setting the lengths are taken unscaled: a record whose two factors agree.
    static const MapSetting kUnscaled = [] {
        MapSetting s;
        s.name = "(unscaled)";
        // Equal factors make the ratio 1, so only the clips' own speeds count.
        s.kDefaultLengthFactor = s.kLengthFactor;
        return s;
    }();
    return (mapSetting ? *mapSetting : kUnscaled).ChainLength(animationClips, animPlaySpeed);
}

float AnimationExtensions::GetAnimScaledSpeed(float desireSpeed, float kLengthFactor, float kDefaultLengthFactor) {
    // With factors 12 and 8, a desired speed of 1 becomes 1.5.
    return kLengthFactor / kDefaultLengthFactor * desireSpeed;
}

float AnimationExtensions::GetAnimScaledLength(const engine::AnimationClip& clip, float speed) {
    // The speed must not be zero; a 3 s clip at 1.5 lasts 2 s.
    return clip.length() / speed;
}

}  // namespace rr
