/*
 * Samples a bone's keys at a given time: both samplers return early on an empty list, then
 * interpolate between the two keys that Around picks, using its blend factor.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

// The pair of keys around `time` and the blend factor between them.
template <class Key>
std::pair<const Key*, const Key*> Around(const std::vector<Key>& keys, float time, float& t) {
    // Needs at least one key, since front() and back() are read unchecked; t stays 0 when time
    // falls outside the keys.
    t = 0.0f;
    if (time <= keys.front().time) return {&keys.front(), &keys.front()};
    if (time >= keys.back().time) return {&keys.back(), &keys.back()};
    // The checks above ensure that a later key exists and has a predecessor. With keys at 0, 1 and
    // 3, time 1.5 gives a at 1, b at 3 and t = 0.25.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float value, const Key& key) { return value < key.time; });
    const Key* b = &*next;
    const Key* a = b - 1;
    const float span = b->time - a->time;
    t = span > 0.0f ? (time - a->time) / span : 1.0f;
    return {a, b};
}

}  // namespace

std::optional<glm::quat> BoneTrack::SampleRotation(float time) const {
    if (rotations.empty()) return std::nullopt;
    float t = 0.0f;
    const auto [a, b] = Around(rotations, time, t);
    if (a == b) return a->rotation;
    glm::quat to = b->rotation;
    if (glm::dot(a->rotation, to) < 0.0f) to = -to;  // the short way round
    return glm::normalize(glm::slerp(a->rotation, to, t));
}

std::optional<glm::vec3> BoneTrack::SamplePosition(float time) const {
    if (positions.empty()) return std::nullopt;
    float t = 0.0f;
    const auto [a, b] = Around(positions, time, t);
    return glm::mix(a->position, b->position, t);
}

const BoneTrack* AnimationClip::FindTrack(const std::string& bone) const {
    for (const BoneTrack& track : tracks_)
        if (track.bone == bone) return &track;
    return nullptr;
}

}  // namespace engine
