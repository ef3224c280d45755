#pragma once
// TweenManager: owns every tween and sequence of one engine and moves them once per frame, in the
// engine's Tweens phase (after timed routines, before LateUpdate). Engine::tweens() makes it on
// first use.
//
// Records live in a slab and are reused through handles with a generation counter; a sequence's
// timeline is a list taken from a pool of lists that keep their capacity. Once warmed up, starting
// a tween or a sequence allocates nothing (callbacks small enough for std::function's local buffer,
// such as a lambda capturing one or two pointers, included).
// Guarantees: a tween started in a frame first moves in the next frame's Tweens phase; tweens move
// in the order they were started; killing or completing any tween from inside any tween callback is
// safe (records are given back only once no callback is running). A callback that throws is logged
// and the tweens go on.
// Does not: run off the main thread, or loop / yoyo / play backwards.

#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace engine {

class Engine;

class TweenManager {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// A value tween of `owner`'s field or transform: `owner` is its target and its link.
    Tween Start(const detail::TweenValue& value, const Object& owner, float duration);
    /// An empty sequence; it starts moving in the next frame.
    Sequence NewSequence();

    /// Kills every running tween and sequence whose target is `target` (tweens inside a sequence
    /// belong to the sequence and are not looked at); complete: each jumps to its end first, with
    /// callbacks. Returns how many were killed.
    int Kill(const Object& target, bool complete = false);
    /// Completes every running tween and sequence whose target is `target`; returns how many.
    int Complete(const Object& target, bool withCallbacks = true);

    /// Tweens and sequences the manager drives (those inside sequences not counted).
    std::size_t activeCount() const;
    /// Records in the slab, free ones included: how many tweens have ever run at once.
    std::size_t slotCount() const { return slotsUsed_; }

    /// Moves every tween by this frame's time. The engine's Tweens hook calls it.
    void Step();

private:
    friend class Tween;
    friend class Sequence;

    struct Entry {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    // Counts the manager's calls into game code; records are given back when the outermost ends.
    class Busy;

    detail::TweenRecord* Live(const Tween& handle);
    const detail::TweenRecord* Live(const Tween& handle) const;
    std::uint32_t Allocate();
    void Release(std::uint32_t slot);
    void FlushReleases();

    /// Drives a record to its own time `t` (delay included); toEnd: straight to its end.
    void Seek(std::uint32_t slot, double t, bool callbacks, bool toEnd);
    void SeekValue(std::uint32_t slot, double t, bool callbacks, bool toEnd);
    void SeekSequence(std::uint32_t slot, double t, bool callbacks, bool toEnd);
    /// Marks a record (and a sequence's children) done; top-level records are given back later.
    void Finish(std::uint32_t slot);
    void KillSlot(std::uint32_t slot, bool complete);
    void CompleteSlot(std::uint32_t slot, bool withCallbacks);
    // The handle calls: check the handle, then act under Busy.
    void KillHandle(const Tween& handle, bool complete);
    void CompleteHandle(const Tween& handle, bool withCallbacks);
    bool ControlledBySequence(const detail::TweenRecord& record, const char* operation) const;

    // Sequence building; append: at the end of the timeline, else at `at` seconds.
    void AddChild(const Sequence& sequence, bool append, double at, const Tween& tween);
    void AddCallback(const Sequence& sequence, bool append, double at, std::function<void()> callback);
    void AddInterval(const Sequence& sequence, double seconds);
    detail::TweenRecord* Buildable(const Sequence& sequence, const char* operation);

    Engine& engine_;
    int hookId_ = 0;
    std::deque<detail::TweenRecord> records_;  // a deque: records stay put while callbacks run
    std::vector<std::uint32_t> freeSlots_;
    std::deque<std::vector<detail::SequenceChild>> childLists_;
    std::vector<std::uint32_t> freeChildLists_;
    // Records and child lists are made in advance; these many have been handed out at least once.
    std::uint32_t slotsUsed_ = 0;
    std::uint32_t childListsUsed_ = 0;
    std::vector<Entry> active_;            // top-level tweens in the order they were started
    std::vector<std::uint32_t> releases_;  // finished top-level records, given back when idle
    int busy_ = 0;
};

}  // namespace engine
