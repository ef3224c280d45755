#pragma once
// Timed routines: C++20 coroutines that the engine resumes between frames.
//
//   engine::Routine Blink(Light& l) {
//       engine::WaitForSeconds wait{0.5f};   // a wait object can be made once and reused
//       for (;;) { l.Toggle(); co_await wait; }
//   }
//   component.StartCoroutine(Blink(light));
//
// Awaitables: WaitForSeconds (scaled game time: stops while the time scale is 0),
// WaitForSecondsRealtime, WaitUntil (a condition checked once per frame), NextFrame, and another
// Routine (runs it to its end, starting at once). A routine never resumes in the frame it waited in.
// An exception that escapes a routine is logged as an error and ends that routine.
// Coroutine frames come from RoutineFrameAllocator's free lists: once warm, starting and ending
// routines allocates nothing; ReserveRoutineFrames warms the lists ahead of a peak.
// Does not: run on other threads or return values.

#include "engine/core/RoutineFrameAllocator.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using RoutineId = std::uint64_t;

namespace detail {
struct RoutineEntry;
struct RoutinePromise;
}  // namespace detail

class Routine {
public:
    using promise_type = detail::RoutinePromise;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine from another runs it in place until it ends.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

private:
    friend class RoutineScheduler;
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// What a suspended routine waits for.
struct WaitState {
    enum class Kind { None, NextFrame, ScaledTime, RealTime, Condition };
    Kind kind = Kind::None;
    double until = 0.0;                          // for ScaledTime / RealTime
    const std::function<bool()>* condition = nullptr;
    std::uint64_t frame = 0;                     // frame in which the wait began
};

namespace detail {
struct RoutinePromise {
    RoutineEntry* entry = nullptr;               // set while the scheduler owns the routine
    std::coroutine_handle<RoutinePromise> parent;  // the routine awaiting this one, if any

    static void* operator new(std::size_t size) { return RoutineFrameAllocator::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
        RoutineFrameAllocator::Deallocate(frame, size);
    }

    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Routine::Handle self) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

/// Sets the wait of the routine that is suspending.
void BeginWait(std::coroutine_handle<RoutinePromise> h, WaitState::Kind kind, double seconds,
               const std::function<bool()>* condition);
}  // namespace detail

struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
        detail::BeginWait(h, WaitState::Kind::ScaledTime, seconds, nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
        detail::BeginWait(h, WaitState::Kind::RealTime, seconds, nullptr);
    }
    void await_resume() const noexcept {}
};

/// Waits until the condition holds; checked once per frame, from the next frame on.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
        detail::BeginWait(h, WaitState::Kind::Condition, 0.0, &condition);
    }
    void await_resume() const noexcept {}
};

/// Makes the frames of `count` routines like the one `make()` returns before they are needed: they
/// are made (not started) and destroyed, which leaves `count` more frames of their size cached on
/// this thread, so that up to that many more of them can run at once without the heap. `make` must
/// only make the routine: a routine's body does not run before it is started.
template <class Make>
void ReserveRoutineFrames(std::size_t count, Make&& make) {
    std::vector<Routine> made;
    made.reserve(count);
    {
        RoutineFrameAllocator::FreshBlocks fresh;
        for (std::size_t i = 0; i < count; ++i) made.push_back(make());
    }
}

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
        detail::BeginWait(h, WaitState::Kind::NextFrame, 0.0, nullptr);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
