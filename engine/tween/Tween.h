#pragma once
// Tween and Sequence: cheap, copyable handles to a tween or a sequence that the engine's
// TweenManager owns. A handle names its record by slot and generation: once the tween has finished
// or been killed (and its slot has perhaps been reused by another tween) the handle is stale, and
// every call on it does nothing. Handles must not outlive their engine.
//
// A sequence is a timeline of tweens and callbacks; it is built before its first step (in the frame
// it was made) and may not change afterwards. A tween joins a sequence only before its own first
// step; from then on the sequence drives it (its own delay counts inside the timeline; its target,
// unscaled flag, Kill and Complete are the sequence's business).

#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine {

class Object;
class TweenManager;

class Tween {
public:
    /// An empty handle: inert, never active.
    Tween() = default;

    /// Default Ease::OutQuad. A sequence runs its timeline linearly and ignores its own ease.
    Tween& SetEase(Ease ease);
    /// Seconds before the tween starts moving (its start value is read when the delay is over).
    Tween& SetDelay(float seconds);
    /// Driven by unscaled time instead of scaled time (a time scale of 0 does not stop it).
    Tween& SetUnscaled(bool unscaled);
    /// The object Kill and Complete by target find this tween by.
    Tween& SetTarget(const Object& target);
    /// Kills the tween silently (no callbacks) once `object` is destroyed. Tweens of an object's
    /// fields are linked to their owner already; a sequence whose callbacks use an object links to it.
    Tween& SetLink(const Object& object);
    /// Called after every step that moved the tween.
    Tween& OnUpdate(std::function<void()> callback);
    /// Called once when the tween reaches its end (or is completed with callbacks).
    Tween& OnComplete(std::function<void()> callback);

    /// Started and neither finished nor killed.
    bool IsActive() const;
    /// Stops the tween where it is; complete: jumps to the end first, running the callbacks.
    void Kill(bool complete = false);
    /// Jumps to the end and finishes. Without callbacks neither OnUpdate nor OnComplete run (nor,
    /// for a sequence, the callbacks of its timeline and of its tweens).
    void Complete(bool withCallbacks = true);
    /// Seconds from start to end, the delay not included; a sequence: the length of its timeline.
    float Duration() const;

    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    friend class TweenManager;
    Tween(TweenManager* manager, std::uint32_t slot, std::uint32_t generation)
        : manager_(manager), slot_(slot), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // records start at generation 1: an empty handle matches none
};

class Sequence : public Tween {
public:
    Sequence() = default;

    /// Adds a tween after everything so far.
    Sequence& Append(Tween tween);
    /// Adds a tween starting at `atSeconds` on the timeline, whatever is there already.
    Sequence& Insert(float atSeconds, Tween tween);
    /// Extends the timeline by a pause.
    Sequence& AppendInterval(float seconds);
    /// Calls `callback` at the current end of the timeline.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    // The settings of Tween, returning the sequence so building can go on in one chain.
    Sequence& SetDelay(float seconds);
    Sequence& SetUnscaled(bool unscaled);
    Sequence& SetTarget(const Object& target);
    Sequence& SetLink(const Object& object);
    Sequence& OnUpdate(std::function<void()> callback);
    Sequence& OnComplete(std::function<void()> callback);

private:
    friend class TweenManager;
    Sequence(TweenManager* manager, std::uint32_t slot, std::uint32_t generation) : Tween(manager, slot, generation) {}
};

}  // namespace engine
