/*
 * Runs coroutines from tick to tick, each root routine having one entry that records its innermost
 * active frame and what it waits for. Starting or ticking resumes that frame, a wait object fills
 * in the entry as the frame suspends, and a later tick checks whether the wait is over. Ended
 * entries stay in the list until no tick or resume is under way, then are cleared and reused, so
 * code inside a routine may start or stop others.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace engine {

// The child shares the parent's entry and becomes its top, so later ticks resume the child
// directly. Returning its handle starts it at once.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    promise_type& child = handle_.promise();
    child.entry = parent.promise().entry;
    child.parent = parent;
    if (child.entry) child.entry->top = handle_;
    return handle_;
}

namespace detail {

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(Routine::Handle self) noexcept {
    RoutinePromise& p = self.promise();
    RoutineEntry* entry = p.entry;
    // A finished child passes control straight back to its parent. After a failure the parent is
    // skipped, so the whole chain of awaiting routines ends with the entry.
    if (p.parent && !(entry && entry->failed)) {
        if (entry) entry->top = p.parent;
        return p.parent;
    }
    if (entry) entry->finished = true;
    return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() {
    try {
        // Rethrows the exception in flight so that the handlers below can tell its type.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped with an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped with an unknown exception.");
    }
    if (entry) entry->failed = true;
}

void BeginWait(std::coroutine_handle<RoutinePromise> h, WaitState::Kind kind, double seconds,
               const std::function<bool()>* condition) {
    RoutineEntry* entry = h.promise().entry;
    if (!entry) return;  // awaited outside the scheduler: it will never be resumed
    const RoutineClock& clock = *entry->clock;
    entry->wait.kind = kind;
    entry->wait.frame = clock.frame;
    // Only borrowed: the wait object holding the function must outlive the suspension.
    entry->wait.condition = condition;
    // At scaled time 10.0, a wait of 0.5 seconds ends at 10.5.
    if (kind == WaitState::Kind::ScaledTime) entry->wait.until = clock.scaledTime + seconds;
    if (kind == WaitState::Kind::RealTime) entry->wait.until = clock.realTime + seconds;
}

}  // namespace detail

namespace {
// Routines made with the scheduler: a level runs a few dozen at once and starts them without
// making new ones while it plays.
constexpr std::size_t kRoutinesMadeInAdvance = 64;
}  // namespace

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

// Runs the routine at once up to its first suspension. Returns 0 if it has ended by then, or was
// empty or done to begin with.
RoutineId RoutineScheduler::Start(const Component& owner, Routine routine) {
    if (routine.done()) return 0;
    if (entries_.capacity() == 0) {  // the first routine: the room and entries for the rest
        entries_.reserve(kRoutinesMadeInAdvance);
        spare_.reserve(kRoutinesMadeInAdvance);
        for (std::size_t i = 0; i < kRoutinesMadeInAdvance; ++i)
            spare_.push_back(std::make_unique<detail::RoutineEntry>());
    }
    std::unique_ptr<detail::RoutineEntry> entry;
    if (spare_.empty()) {
        entry = std::make_unique<detail::RoutineEntry>();
    } else {
        entry = std::move(spare_.back());
        spare_.pop_back();
    }
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->clock = clock_;
    entry->top = routine.handle_;
    routine.handle_.promise().entry = entry.get();
    entry->root = std::move(routine);
    // Stays valid if the routine starts others and entries_ grows, because the entry itself is on
    // the heap.
    detail::RoutineEntry& e = *entry;
    entries_.push_back(std::move(entry));
    Resume(e);
    // Read before Compact, which may clear this entry.
    const RoutineId id = e.finished ? 0 : e.id;
    if (needsCompact_ && ticking_ == 0) Compact();
    return id;
}

void RoutineScheduler::Resume(detail::RoutineEntry& entry) {
    entry.running = true;
    // Cleared before resuming, because the next wait is written while the coroutine runs.
    entry.wait = {};
    entry.wait.frame = clock_->frame;  // a foreign awaitable that suspends waits for the next frame
    // While this is above zero no compaction happens, so entries keep their places during nested
    // starts and stops.
    ++ticking_;
    entry.top.resume();
    --ticking_;
    entry.running = false;
    if (entry.finished || entry.stopRequested) {
        entry.stopRequested = false;
        Finish(entry);
    }
}

// Ends a routine by destroying its root frame. A frame that is still executing cannot be
// destroyed, so a routine stopping itself is only marked, and Resume calls this again once control
// is back.
void RoutineScheduler::Finish(detail::RoutineEntry& entry) {
    entry.finished = true;
    if (entry.running) {
        entry.stopRequested = true;  // destroyed once it suspends
        return;
    }
    entry.root.Reset();
    needsCompact_ = true;
}

// An id that matches no unfinished entry changes nothing.
void RoutineScheduler::Stop(RoutineId id) {
    for (auto& entry : entries_)
        if (entry->id == id && !entry->finished) Finish(*entry);
    if (needsCompact_ && ticking_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& entry : entries_)
        if (entry->owner == &owner && !entry->finished) Finish(*entry);
    if (needsCompact_ && ticking_ == 0) Compact();
}

void RoutineScheduler::StopEverything() {
    for (auto& entry : entries_)
        if (!entry->finished) Finish(*entry);
    if (needsCompact_ && ticking_ == 0) Compact();
}

bool RoutineScheduler::Ready(const detail::RoutineEntry& entry) const {
    // Frame times are sums of small steps: a wait of exactly n frames must not slip to n + 1.
    constexpr double kTolerance = 1e-6;
    const WaitState& w = entry.wait;
    // Even a wait of zero seconds takes until the next frame.
    if (clock_->frame <= w.frame) return false;
    switch (w.kind) {
        case WaitState::Kind::None:
        case WaitState::Kind::NextFrame: return true;
        // With until at 10.5, a clock that has summed to 10.4999995 counts as there.
        case WaitState::Kind::ScaledTime: return clock_->scaledTime + kTolerance >= w.until;
        case WaitState::Kind::RealTime: return clock_->realTime + kTolerance >= w.until;
        case WaitState::Kind::Condition: return !w.condition || (*w.condition)();
    }
    return true;
}

void RoutineScheduler::Tick() {
    ++ticking_;
    const std::size_t count = entries_.size();  // routines started during the tick wait a frame
    for (std::size_t i = 0; i < count; ++i) {
        // Indexed afresh each round, since a resumed routine may start another and make entries_
        // reallocate.
        detail::RoutineEntry& entry = *entries_[i];
        if (entry.finished) continue;
        bool ready = false;
        try {
            ready = Ready(entry);
        } catch (const std::exception& e) {
            Log::Error(std::string("A routine's wait condition threw: ") + e.what());
            // The routine ends without being resumed, and the tick goes on with the next one.
            Finish(entry);
            continue;
        }
        if (ready) Resume(entry);
    }
    --ticking_;
    if (needsCompact_ && ticking_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    needsCompact_ = false;
    // Keeps the running entries in order and clears the ended ones for reuse.
    std::size_t kept = 0;
    // With A, ended B and C, A stays at 0, B goes to spare_, C moves to 1 and the list is cut to
    // 2.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        std::unique_ptr<detail::RoutineEntry>& entry = entries_[i];
        if (entry->finished && !entry->running) {
            *entry = detail::RoutineEntry{};
            spare_.push_back(std::move(entry));
        } else {
            if (kept != i) entries_[kept] = std::move(entry);
            ++kept;
        }
    }
    entries_.resize(kept);
}

std::size_t RoutineScheduler::count() const {
    // Ended entries can still be in the list until the next compaction, so they are left out.
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->finished; }));
}

std::size_t RoutineScheduler::count(const Component& owner) const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const auto& e) { return !e->finished && e->owner == &owner; }));
}

}  // namespace engine
