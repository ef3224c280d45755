#pragma once
// AnimationPlayer: plays a rig's animation clips with cross-fades. One layer: every CrossFade starts
// (or keeps) a state for its clip and fades the others out over the given time. The blended pose of
// the states is applied to the bones (the objects under the player's object named as in the clips)
// every time the player advances, so what the renderer draws is the blend of two poses.
// It advances in physics steps when updateInFixedStep is set (the runner), else every frame.
// Does not: play root motion, mix several layers, or load clips (the asset store does).

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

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
};

class AnimationPlayer final : public Component {
    RR_COMPONENT(AnimationPlayer)
public:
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
    void ApplyPose();

    std::vector<std::unique_ptr<AnimationState>> states_;
    AnimationState* current_ = nullptr;
};

}  // namespace engine
