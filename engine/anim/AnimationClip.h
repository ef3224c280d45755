#pragma once
// AnimationClip: one named animation of a rig, as authored. What the game needs to know without
// playing it is its length: chains of clips are timed by their lengths.

#include <string>
#include <utility>

namespace engine {

class AnimationClip {
public:
    AnimationClip(std::string name, float length) : name_(std::move(name)), length_(length) {}

    const std::string& name() const { return name_; }
    /// Seconds at speed 1.
    float length() const { return length_; }

private:
    std::string name_;
    float length_;
};

}  // namespace engine
