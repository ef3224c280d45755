/*
 * Works out the two timings that need more than a single expression: how long an animation chain
 * plays and how much track follows the last note.
 */
#include "game/gameplay/MapSetting.h"

#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <stdexcept>

namespace rr {

float MapSetting::ChainLength(std::span<const AnimationClipRef> clips, std::span<const float> speeds) const {
    const float factor = AnimSpeedFactor();
    float total = 0.0f;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (!clips[i]) throw std::invalid_argument("map setting '" + name + "': an animation chain has a missing clip");
        const float speed = i < speeds.size() ? speeds[i] : 1.0f;
        total += clips[i]->length() / (speed * factor);
    }
    return total;
}

// With a cap of 1.0, a 120 s clip whose last note is at 119.5 gives 0.7, while one at 110 gives
// 10.2 and is cut to 1.0.
float MapSetting::EndTimePadding(float clipLength, float lastNoteTime) const {
    return std::min(clipLength - lastNoteTime + 0.2f, kMaxEndTimePadding);
}

}  // namespace rr
