#pragma once
// AnimationPlayer: plays a rig's animation clips with cross-fades. One layer: every CrossFade starts
// (or keeps) a state for its clip and fades the others out over the given time. The blended pose of
// the states is applied to the bones (the objects under the player's object named as in the clips)
// every time the player advances, so what the renderer draws is the blend of two poses.
// It advances in physics steps when updateInFixedStep is set (the runner), else every frame.
// Does not: play root motion, mix several layers, or load clips (the asset store does).

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

/// The playback of one clip. Owned by its player; valid until the player drops it (a state whose
/// fade-out has ended is reused for the next clip).
class AnimationState {
public:
    const AnimationClip* clip() const { return clip_.get(); }
    /// Playback speed, 1 = as authored; a negative speed plays backwards.
    float speed = 1.0f;
    /// Run once each time the state reaches its clip's end (after a looping clip's every cycle too).
    /// Replacing it clears the old one; empty: nothing.
    std::function<void()> onEnd;
    /// Seconds into the clip at speed 1.
    float time() const { return time_; }
    /// Seconds at the current speed until the state reaches its clip's end (0 when past it).
    float remainingDuration() const;
    /// The weight the state has in the blend, 0 to 1.
    float weight() const { return weight_; }

private:
    friend class AnimationPlayer;
    AnimationClipPtr clip_;
    float time_ = 0.0f;
    float weight_ = 0.0f;
    float fadeFrom_ = 0.0f, fadeTo_ = 0.0f, fadeElapsed_ = 0.0f, fadeDuration_ = 0.0f;
    bool endReported_ = false;
    bool endPending_ = false;       // reached its end in this step; onEnd runs after posing
    std::uint32_t generation_ = 0;  // bumped whenever the state is given a clip
    std::vector<int> bindings_;     // per track of the clip: its bone slot in the player, or -1
};

class AnimationPlayer final : public Component {
    RR_COMPONENT(AnimationPlayer)
public:
    void Fields(FieldVisitor& v) override;
    AnimationPlayer() = default;
    AnimationPlayer(const AnimationPlayer& other);  // copies the settings, not the states

    bool applyRootMotion = false;     ///< kept for the set-up; root motion is never applied
    bool updateInFixedStep = false;   ///< advance in physics steps instead of frames
    bool alwaysAnimate = true;        ///< animate even off screen (there is no culling)

    /// Fades to `clip` over `fadeSeconds` (0: at once) and fades every other state out. A clip that
    /// is already playing keeps its time (it is not restarted). Null clip: nothing, returns null.
    AnimationState* CrossFade(const AnimationClipPtr& clip, float fadeSeconds);
    /// Plays `clip` from its start at once, dropping every other state.
    AnimationState* Play(const AnimationClipPtr& clip);
    /// Makes what playing `clip` later needs without playing it or touching the states playing now:
    /// its bones, and a state of its own (a blend holds one state per clip, so a player prepared for
    /// each clip it plays has a state for the most a run of cross-fades can hold), every state with
    /// room for the largest prepared clip and the lists with room for every state. After that, Play
    /// and CrossFade of prepared clips make nothing on the heap. Preparing a clip again: nothing.
    /// Null clip: nothing.
    void Prepare(const AnimationClipPtr& clip);
    /// The state last asked for by CrossFade or Play; null before any.
    AnimationState* currentState();
    const AnimationState* currentState() const;
    /// Every state still in the blend (weight above 0 or fading in).
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    /// Moves every state on by `seconds` (at their speeds), runs end callbacks and poses the bones.
    void Advance(float seconds);

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    // A bone the clips name, found once under the player's object (empty when there is none), with
    // the blend being summed for it in the current step.
    struct BoneSlot {
        std::string name;
        Ref<GameObject> bone;
        glm::quat rotationSum{0.0f, 0.0f, 0.0f, 0.0f};
        float rotationWeight = 0.0f;
        glm::vec3 positionSum{0.0f};
        float positionWeight = 0.0f;
    };

    AnimationState* Acquire(const AnimationClipPtr& clip);
    void Bind(AnimationState& state);
    int SlotFor(const std::string& bone);
    void Drop(std::size_t index);
    void ApplyPose();
    void RunEndCallbacks();

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<std::unique_ptr<AnimationState>> spare_;  // dropped states, reused for new clips
    std::vector<BoneSlot> bones_;
    AnimationState* current_ = nullptr;
    std::vector<AnimationClipPtr> prepared_;  // the clips Prepare has made room for
    std::size_t mostTracks_ = 0;              // tracks of the largest prepared clip
};

}  // namespace engine
