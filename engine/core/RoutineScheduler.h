#pragma once
// RoutineScheduler: owns the running timed routines and resumes those whose wait is over, once per
// frame. Stopping a routine destroys its coroutine frames; a routine that stops itself (or its
// owner) is destroyed as soon as it suspends.
// Entries of ended routines are kept and reused, and the lists keep their storage, so a steady
// stream of routines allocates nothing in the scheduler once it has reached its largest size.

#include "engine/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {

class Component;

/// The times a wait is measured against; the engine updates it every frame.
struct RoutineClock {
    double scaledTime = 0.0;
    double realTime = 0.0;
    std::uint64_t frame = 0;
};

namespace detail {
struct RoutineEntry {
    RoutineId id = 0;
    const Component* owner = nullptr;
    Routine root;
    std::coroutine_handle<RoutinePromise> top;  // innermost routine being awaited
    WaitState wait;
    const RoutineClock* clock = nullptr;
    bool finished = false;
    bool failed = false;
    bool running = false;
    bool stopRequested = false;
};
}  // namespace detail

class RoutineScheduler {
public:
    explicit RoutineScheduler(const RoutineClock& clock) : clock_(&clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine up to its first wait; returns its id (0 if it ended at once or was empty).
    RoutineId Start(const Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    void StopEverything();
    /// Resumes every routine whose wait is over.
    void Tick();
    /// Routines still running.
    std::size_t count() const;
    std::size_t count(const Component& owner) const;

private:
    void Resume(detail::RoutineEntry& entry);
    void Finish(detail::RoutineEntry& entry);
    void Compact();
    bool Ready(const detail::RoutineEntry& entry) const;

    const RoutineClock* clock_;
    // Entries stay at one address while in use: promises point at them.
    std::vector<std::unique_ptr<detail::RoutineEntry>> entries_;  // in the order started
    std::vector<std::unique_ptr<detail::RoutineEntry>> spare_;    // cleared, ready for reuse
    RoutineId nextId_ = 1;
    int ticking_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
