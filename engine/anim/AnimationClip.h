#pragma once
// AnimationClip: one named animation of a rig, as authored: its length, whether it loops, and per
// bone the key poses (local rotations, and for some bones local positions) at times within it.
// Chains of clips are timed by their lengths; the animation player samples the keys.
// Sampling is linear between keys (rotations as quaternions, the short way), holds the first key
// before it and the last key after it, and allocates nothing.
// Does not: know the rig it is played on (bones are matched by name when it is played).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct RotationKey {
    float time = 0.0f;  ///< seconds into the clip
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct PositionKey {
    float time = 0.0f;  ///< seconds into the clip
    glm::vec3 position{0.0f};
};

/// The keys of one bone, each list in ascending time; either list may be empty.
struct BoneTrack {
    std::string bone;
    std::vector<RotationKey> rotations;
    std::vector<PositionKey> positions;

    /// The local rotation at `time`; none without rotation keys.
    std::optional<glm::quat> SampleRotation(float time) const;
    /// The local position at `time`; none without position keys.
    std::optional<glm::vec3> SamplePosition(float time) const;
};

class AnimationClip {
public:
    /// A clip without key poses (it times a chain but moves nothing).
    AnimationClip(std::string name, float length) : name_(std::move(name)), length_(length) {}
    AnimationClip(std::string name, float length, bool loop, std::vector<BoneTrack> tracks)
        : name_(std::move(name)), length_(length), loop_(loop), tracks_(std::move(tracks)) {}

    const std::string& name() const { return name_; }
    /// Seconds at speed 1.
    float length() const { return length_; }
    /// Whether playback wraps to the start at the end (else it holds the last pose).
    bool loop() const { return loop_; }
    const std::vector<BoneTrack>& tracks() const { return tracks_; }
    /// The track of `bone`, or null.
    const BoneTrack* FindTrack(const std::string& bone) const;

private:
    std::string name_;
    float length_;
    bool loop_ = false;
    std::vector<BoneTrack> tracks_;
};

}  // namespace engine
