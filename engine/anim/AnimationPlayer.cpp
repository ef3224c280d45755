/*
 * Plays clips as states and blends them into one local pose per bone. Play and CrossFade choose
 * which states are in states_ and which weights they head for. Advance, fed by either Update or
 * FixedUpdate, then moves fades and times, drops faded-out states, sums the pose in the bone slots
 * and lastly runs end callbacks. State objects circulate between states_ and spare_ instead of
 * being freed, while bones_ only grows, so the slot indices stored in a state's bindings stay
 * valid.
 */
#include "engine/anim/AnimationPlayer.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Depth first under `root` (root itself excluded).
Transform* FindDescendant(const Transform& root, const std::string& name) {
    for (Transform* child : root.children()) {
        if (child->gameObject().name() == name) return child;
        // A child's whole subtree is searched before its next sibling, so with duplicate names a
        // match deep under the first child wins over the second child itself.
        if (Transform* deeper = FindDescendant(*child, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

// At time 0.5 of a 2 second clip, speed 1.5 gives 1.5 / 1.5 = 1 second, and speed -0.5 gives 0.5 /
// 0.5 = 1 second. A stopped state never arrives, hence infinity. For a looping clip this is the
// rest of the current cycle.
float AnimationState::remainingDuration() const {
    const float length = clip_ ? clip_->length() : 0.0f;
    if (speed > 0.0f) return std::max(length - time_, 0.0f) / speed;
    if (speed < 0.0f) return std::max(time_, 0.0f) / -speed;
    return std::numeric_limits<float>::infinity();
}

// The unique_ptr lists cannot be copied, and the slots refer to bones under the other player's
// object. The copy therefore starts with no slots and nothing prepared, and finds bones under its
// own object.
AnimationPlayer::AnimationPlayer(const AnimationPlayer& other)
    : Component(other),
      applyRootMotion(other.applyRootMotion),
      updateInFixedStep(other.updateInFixedStep),
      alwaysAnimate(other.alwaysAnimate) {}

// Needs a non-null clip, because Bind reads its tracks. Every field is reset since a spare state
// still holds its last playback. The weight starts at 0 with no fade, so the caller must set both.
AnimationState* AnimationPlayer::Acquire(const AnimationClipPtr& clip) {
    std::unique_ptr<AnimationState> state;
    if (!spare_.empty()) {
        state = std::move(spare_.back());
        spare_.pop_back();
    } else {
        state = std::make_unique<AnimationState>();
    }
    state->clip_ = clip;
    state->time_ = 0.0f;
    state->weight_ = 0.0f;
    state->fadeFrom_ = state->fadeTo_ = state->fadeElapsed_ = state->fadeDuration_ = 0.0f;
    state->endReported_ = false;
    state->endPending_ = false;
    state->speed = 1.0f;
    state->onEnd = nullptr;
    // Lets RunEndCallbacks notice that a callback caused this same object to be reused for another
    // clip.
    ++state->generation_;
    Bind(*state);
    states_.push_back(std::move(state));
    return states_.back().get();
}

void AnimationPlayer::Bind(AnimationState& state) {
    // clear() keeps the capacity, so the room Prepare reserved is used again.
    state.bindings_.clear();
    for (const BoneTrack& track : state.clip_->tracks()) state.bindings_.push_back(SlotFor(track.bone));
}

int AnimationPlayer::SlotFor(const std::string& bone) {
    for (std::size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == bone) return static_cast<int>(i);
    BoneSlot slot;
    slot.name = bone;
    // A bone that is not found still gets a slot, which ApplyPose skips. The search is not
    // repeated, so an object added under that name later is not picked up.
    if (Transform* found = FindDescendant(transform(), bone)) slot.bone = &found->gameObject();
    bones_.push_back(std::move(slot));
    return static_cast<int>(bones_.size() - 1);
}

// Takes ownership out before erasing, so the object survives in spare_ and a raw pointer to it
// does not dangle, though it may later stand for another clip. Later states shift down by one,
// which is why callers' loops run from the back.
void AnimationPlayer::Drop(std::size_t index) {
    std::unique_ptr<AnimationState> state = std::move(states_[index]);
    states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(index));
    if (state.get() == current_) current_ = nullptr;
    state->clip_.reset();
    state->onEnd = nullptr;
    spare_.push_back(std::move(state));
}

AnimationState* AnimationPlayer::CrossFade(const AnimationClipPtr& clip, float fadeSeconds) {
    if (!clip) return nullptr;
    AnimationState* target = nullptr;
    for (const auto& state : states_)
        if (state->clip_.get() == clip.get()) target = state.get();
    if (!target) {
        target = Acquire(clip);
    } else if (!clip->loop() && target->endReported_) {
        // A clip that has already played out is not playing any more: it starts again.
        target->time_ = target->speed < 0.0f ? clip->length() : 0.0f;
        target->endReported_ = false;
    }
    // Negative and NaN durations fail the comparison and become 0, an immediate switch.
    const float duration = fadeSeconds > 0.0f ? fadeSeconds : 0.0f;
    for (const auto& state : states_) {
        AnimationState& s = *state;
        // Fading from the present weight avoids a jump when a fade is interrupted: a state on its
        // way out at 0.4 climbs from 0.4 back to 1.
        s.fadeFrom_ = s.weight_;
        s.fadeTo_ = &s == target ? 1.0f : 0.0f;
        s.fadeElapsed_ = 0.0f;
        s.fadeDuration_ = duration;
        // Advance skips fades of zero duration, so the final weight has to be set here.
        if (duration == 0.0f) s.weight_ = s.fadeTo_;
    }
    current_ = target;
    if (duration == 0.0f)
        for (std::size_t i = states_.size(); i-- > 0;)
            if (states_[i].get() != target) Drop(i);
    return target;
}

AnimationState* AnimationPlayer::Play(const AnimationClipPtr& clip) {
    if (!clip) return nullptr;
    while (!states_.empty()) Drop(states_.size() - 1);
    // The states were dropped first so that Acquire can reuse one of them. This also restarts a
    // clip that was already playing, as its old state is gone.
    AnimationState* state = Acquire(clip);
    state->weight_ = state->fadeFrom_ = state->fadeTo_ = 1.0f;
    current_ = state;
    return state;
}

void AnimationPlayer::Prepare(const AnimationClipPtr& clip) {
    if (!clip) return;
    for (const AnimationClipPtr& known : prepared_)
        if (known.get() == clip.get()) return;
    prepared_.push_back(clip);
    mostTracks_ = std::max(mostTracks_, clip->tracks().size());
    for (const BoneTrack& track : clip->tracks()) SlotFor(track.bone);
    // No two states of the blend share a clip, so a state per prepared clip is the most there can be.
    const std::size_t states = std::max(states_.size() + spare_.size(), prepared_.size());
    // With three prepared clips, one state playing and none spare, two spares are made below. Each
    // list gets room for all three, since any state may be in either list.
    states_.reserve(states);
    spare_.reserve(states);
    while (states_.size() + spare_.size() < states) spare_.push_back(std::make_unique<AnimationState>());
    // States made for earlier, smaller clips need the larger room too, because Acquire may bind
    // any of them to the largest clip.
    for (const auto& state : states_) state->bindings_.reserve(mostTracks_);
    for (const auto& state : spare_) state->bindings_.reserve(mostTracks_);
}

AnimationState* AnimationPlayer::currentState() { return current_; }
const AnimationState* AnimationPlayer::currentState() const { return current_; }

void AnimationPlayer::Advance(float seconds) {
    for (const auto& state : states_) {
        AnimationState& s = *state;
        if (s.fadeDuration_ > 0.0f && s.fadeElapsed_ < s.fadeDuration_) {
            // Capping the elapsed time makes the last ratio exactly 1, so a fade-out lands on
            // exactly 0 and passes the drop test below.
            s.fadeElapsed_ = std::min(s.fadeElapsed_ + seconds, s.fadeDuration_);
            s.weight_ = s.fadeFrom_ + (s.fadeTo_ - s.fadeFrom_) * (s.fadeElapsed_ / s.fadeDuration_);
        }
        const float length = s.clip_->length();
        s.time_ += seconds * s.speed;
        // Without this branch a looping clip of zero length would reach fmod with a zero divisor
        // and get a NaN time.
        if (length <= 0.0f) {
            s.time_ = 0.0f;
            if (!s.endReported_) s.endPending_ = s.endReported_ = true;
        } else if (s.clip_->loop()) {
            if (s.time_ >= length || s.time_ < 0.0f) {
                // fmod keeps the sign: with length 2, time 5 becomes 1, while -0.5 stays -0.5 and
                // is lifted to 1.5. endReported_ is left alone so that the next wrap reports
                // again; a step spanning several cycles reports one end.
                s.time_ = std::fmod(s.time_, length);
                if (s.time_ < 0.0f) s.time_ += length;
                s.endPending_ = true;
            }
        } else if (s.speed > 0.0f && s.time_ >= length) {
            // The state holds its last pose and comes back here on each later step, so
            // endReported_ keeps the end from being reported twice.
            s.time_ = length;
            if (!s.endReported_) s.endPending_ = s.endReported_ = true;
        } else if (s.speed < 0.0f && s.time_ <= 0.0f) {
            s.time_ = 0.0f;
            if (!s.endReported_) s.endPending_ = s.endReported_ = true;
        }
    }
    // States whose fade-out has ended leave the blend.
    for (std::size_t i = states_.size(); i-- > 0;) {
        const AnimationState& s = *states_[i];
        // Drop clears onEnd, so a state that leaves here does not report an end reached in this
        // same step.
        if (states_[i].get() != current_ && s.fadeTo_ <= 0.0f && s.weight_ <= 0.0f) Drop(i);
    }
    // Posing comes before the callbacks, so a clip started by a callback first shows at the next
    // Advance.
    ApplyPose();
    RunEndCallbacks();
}

void AnimationPlayer::ApplyPose() {
    for (BoneSlot& slot : bones_) {
        slot.rotationSum = glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
        slot.rotationWeight = 0.0f;
        slot.positionSum = glm::vec3(0.0f);
        slot.positionWeight = 0.0f;
    }
    for (const auto& state : states_) {
        const AnimationState& s = *state;
        if (s.weight_ <= 0.0f) continue;
        const std::vector<BoneTrack>& tracks = s.clip_->tracks();
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            BoneSlot& slot = bones_[static_cast<std::size_t>(s.bindings_[i])];
            if (const auto rotation = tracks[i].SampleRotation(s.time_)) {
                glm::quat q = *rotation;
                // q and -q are the same rotation, but summing them with opposite signs would
                // cancel out. Flipping q to the side of the running sum keeps the blend on the
                // shorter way.
                if (slot.rotationWeight > 0.0f && glm::dot(slot.rotationSum, q) < 0.0f) q = -q;
                slot.rotationSum += q * s.weight_;
                slot.rotationWeight += s.weight_;
            }
            if (const auto position = tracks[i].SamplePosition(s.time_)) {
                slot.positionSum += *position * s.weight_;
                slot.positionWeight += s.weight_;
            }
        }
    }
    for (BoneSlot& slot : bones_) {
        GameObject* bone = slot.bone.get();
        if (!bone) continue;
        // Normalizing replaces a division by the weight. A bone that no active state has keys for
        // keeps its transform.
        if (slot.rotationWeight > 0.0f) bone->transform().setLocalRotation(glm::normalize(slot.rotationSum));
        // Dividing by the weight gathered for this bone gives a true average: x = 0 at weight 0.25
        // and x = 3 at 0.5 give 1.5 / 0.75 = 2. A lone state still fading in therefore shows its
        // full pose.
        if (slot.positionWeight > 0.0f) bone->transform().setLocalPosition(slot.positionSum / slot.positionWeight);
    }
}

void AnimationPlayer::RunEndCallbacks() {
    // A callback may start other clips: states are then added (never dropped outside Advance and
    // Play), and the callback runs from a local so that replacing the state's own is safe.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        // The index and this raw pointer stay usable if the callback makes states_ reallocate,
        // where an iterator would not.
        AnimationState* s = states_[i].get();
        if (!s->endPending_) continue;
        s->endPending_ = false;
        if (!s->onEnd) continue;
        std::function<void()> callback = std::move(s->onEnd);
        s->onEnd = nullptr;
        const std::uint32_t generation = s->generation_;
        callback();
        // The callback goes back only if it set no successor, and the state was neither dropped
        // (clip_ is null) nor given a clip again (the generation differs). Otherwise it would fire
        // for the wrong playback.
        if (!s->onEnd && s->generation_ == generation && s->clip_) s->onEnd = std::move(callback);
    }
}

void AnimationPlayer::Update() {
    if (!updateInFixedStep) Advance(Time::deltaTime());
}

void AnimationPlayer::FixedUpdate() {
    if (updateInFixedStep) Advance(Time::fixedDeltaTime());
}

void AnimationPlayer::Fields(FieldVisitor& v) {
    v.Field("applyRootMotion", applyRootMotion);
    v.Field("updateInFixedStep", updateInFixedStep);
    v.Field("alwaysAnimate", alwaysAnimate);
}

}  // namespace engine
