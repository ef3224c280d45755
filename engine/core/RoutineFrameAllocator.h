#pragma once
// RoutineFrameAllocator: where the coroutine frames of routines live. A freed frame goes onto a free
// list of its size class and the next frame of that class takes it back, so starting a routine
// costs no heap allocation once a game has warmed up (the track generator starts several every
// second).
// Each thread keeps its own lists (routines run on the main thread; a frame made or freed on another
// thread is still safe); a thread's cached frames go back to the heap when it ends.
// A level makes the frames of the routines it starts in play before play (ReserveRoutineFrames), as
// many more as it can have running at once, so that a new high of running routines takes cached
// frames too.
// Does not: cache frames above kLargestCached bytes (they come from the heap each time), or give
// cached frames back before the thread ends unless asked (ReleaseCached).

#include <cstddef>

namespace engine {

class RoutineFrameAllocator {
public:
    /// Frames are cached in size classes of this many bytes.
    static constexpr std::size_t kGranule = 64;
    /// Frames above this many bytes bypass the lists.
    static constexpr std::size_t kLargestCached = 2048;

    /// A block of at least `size` bytes, aligned for any ordinary type. Throws std::bad_alloc.
    static void* Allocate(std::size_t size);
    /// Takes back a block from Allocate; `size` is the one it was asked for.
    static void Deallocate(void* block, std::size_t size) noexcept;
    /// Gives every block cached on this thread back to the heap.
    static void ReleaseCached() noexcept;

    /// While one lives, this thread's Allocate takes every block from the heap, none from the lists,
    /// so that the frames made and freed under it add to the lists: how routines are made in advance
    /// (ReserveRoutineFrames in Routine.h).
    class FreshBlocks {
    public:
        FreshBlocks() noexcept;
        ~FreshBlocks();
        FreshBlocks(const FreshBlocks&) = delete;
        FreshBlocks& operator=(const FreshBlocks&) = delete;
    };

    struct Stats {
        std::size_t cachedBlocks = 0;    // on this thread's free lists now
        std::size_t blocksFromHeap = 0;  // taken from the heap for the lists so far (never falls)
    };
    /// Figures of this thread's lists.
    static Stats stats() noexcept;
};

}  // namespace engine
