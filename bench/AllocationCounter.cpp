/*
 * Replaces the global new and delete operators, so that allocations made through them are counted
 * and, while recording is on, leave their call stacks in a fixed array. The new forms all end in
 * Allocate or AllocateAligned, which count, then record, then ask the C library for memory; the
 * delete forms hand it back with free. The counters and the recording flag are atomics shared by
 * all threads, but the stacks are plain data, so read them only after recording has stopped and
 * running allocations have finished.
 */
#include "bench/AllocationCounter.h"

#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
// Constant-initialised, so it is ready for allocations made by other static initialisers before
// main. Relaxed order is enough, as the number guards no other data.
std::atomic<std::size_t> allocationCount{0};

// Call stacks of allocations, kept in fixed storage while recording is on.
constexpr int kMaxFrames = 24;
constexpr std::size_t kMaxStacks = 256;
struct Stack {
    std::array<void*, kMaxFrames> frames{};
    int depth = 0;
};
std::array<Stack, kMaxStacks> stacks;
// Counts claimed slots, not stored stacks: it goes on rising once the store is full, so readers go
// through RecordedStackCount.
std::atomic<std::size_t> stackCount{0};
std::atomic<bool> recording{false};
thread_local bool insideRecord = false;  // backtrace may allocate the first time it runs

void Record() {
    if (!recording.load(std::memory_order_relaxed) || insideRecord) return;
    // The atomic increment gives each caller its own slot, so two threads recording together do
    // not write the same one.
    const std::size_t slot = stackCount.fetch_add(1, std::memory_order_relaxed);
    if (slot >= kMaxStacks) return;
    // Without this guard an allocation inside backtrace would come back here and recurse. Being
    // per thread, it does not silence the others.
    insideRecord = true;
    stacks[slot].depth = backtrace(stacks[slot].frames.data(), kMaxFrames);
    insideRecord = false;
}

void* Allocate(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    Record();
    // malloc may return null for zero bytes, which would look like a failure here, so at least one
    // byte is requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    Record();
    const auto a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc traditionally requires:
    // 100 bytes at alignment 64 become 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace rr::bench {
std::size_t Allocations() { return allocationCount.load(std::memory_order_relaxed); }

void StartRecordingStacks() {
    // The first backtrace loads the unwinder, which allocates: done here, outside the recording.
    std::array<void*, 2> warm{};
    backtrace(warm.data(), static_cast<int>(warm.size()));
    // Resetting the count is enough to drop the old stacks, since their slots are overwritten as
    // they are claimed again.
    stackCount.store(0, std::memory_order_relaxed);
    recording.store(true, std::memory_order_relaxed);
}

void StopRecordingStacks() { recording.store(false, std::memory_order_relaxed); }

// Leaves the count alone, unlike StartRecordingStacks, so new stacks follow the kept ones.
void ResumeRecordingStacks() { recording.store(true, std::memory_order_relaxed); }

std::size_t RecordedStackCount() { return std::min(stackCount.load(std::memory_order_relaxed), kMaxStacks); }

void ForgetRecordedStacksAfter(std::size_t count) {
    // Only ever lowers the count. With 14 kept and `count` 10, the next stack overwrites slot 10;
    // a larger `count` changes nothing.
    if (count < RecordedStackCount()) stackCount.store(count, std::memory_order_relaxed);
}

// The strings built here allocate through the operators below, so with recording still on this
// call would add stacks of its own.
std::vector<std::string> RecordedStacks() {
    std::vector<std::string> out;
    const std::size_t n = RecordedStackCount();
    for (std::size_t i = 0; i < n; ++i) {
        const Stack& s = stacks[i];
        // backtrace_symbols returns one malloc block holding both the pointers and the texts, so a
        // single free releases it. On failure it is null, and each frame is written as "?".
        const std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(s.frames.data(), s.depth),
                                                                 &std::free);
        std::string text;
        for (int f = 0; f < s.depth; ++f) {
            text += names ? names.get()[f] : "?";
            text += '\n';
        }
        out.push_back(std::move(text));
    }
    return out;
}
}  // namespace rr::bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// The nothrow forms too: left to the library (or a sanitizer's own replacements) they would hand
// out memory that the deletes below do not own.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Goes through the throwing path so that the allocation is counted and recorded alike, then
    // turns the failure into null.
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& tag) noexcept {
    return operator new(size, align, tag);
}
// free accepts null and memory from both malloc and aligned_alloc, so the delete forms can ignore
// size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
