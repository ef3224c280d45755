#include "engine/core/RoutineFrameAllocator.h"

#include <memory>
#include <new>

// Under AddressSanitizer a cached block is poisoned, so a routine handle used after its frame was
// destroyed is still reported although the memory stays ours.
#if defined(__SANITIZE_ADDRESS__)
#define RR_POISON_FREE_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RR_POISON_FREE_FRAMES 1
#endif
#endif
#ifdef RR_POISON_FREE_FRAMES
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

constexpr std::size_t kGranule = RoutineFrameAllocator::kGranule;
constexpr std::size_t kClassCount = RoutineFrameAllocator::kLargestCached / kGranule;
static_assert(kGranule % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0, "blocks keep the heap's alignment");

// A cached block holds the link to the next one of its class.
struct FreeBlock {
    FreeBlock* next;
};

// Trivially destructible, so it stays usable while the thread's other objects are destroyed.
struct FreeLists {
    FreeBlock* heads[kClassCount];
    std::size_t cached;
    std::size_t fromHeap;
    int fresh;        // FreshBlocks alive on this thread: blocks come from the heap
    bool drainArmed;  // this thread's Drainer exists
    bool closed;      // the thread is ending: blocks go straight back to the heap
};
constinit thread_local FreeLists lists{};

// Gives the thread's cached blocks back when the thread ends.
struct Drainer {
    Drainer() = default;
    Drainer(const Drainer&) = delete;
    Drainer& operator=(const Drainer&) = delete;
    ~Drainer() {
        RoutineFrameAllocator::ReleaseCached();
        lists.closed = true;
    }
};

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }
std::size_t BlockSize(std::size_t sizeClass) { return (sizeClass + 1) * kGranule; }

// Sets up the Drainer on the first block this thread takes or caches.
void ArmDrainer(FreeLists& l) {
    if (l.drainArmed || l.closed) return;
    thread_local Drainer drainer;
    l.drainArmed = true;
}

void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef RR_POISON_FREE_FRAMES
    ASAN_POISON_MEMORY_REGION(block, size);
#endif
}

void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef RR_POISON_FREE_FRAMES
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

}  // namespace

void* RoutineFrameAllocator::Allocate(std::size_t size) {
    if (size > kLargestCached) return ::operator new(size);
    FreeLists& l = lists;
    const std::size_t c = ClassOf(size);
    if (FreeBlock* block = l.fresh > 0 ? nullptr : l.heads[c]) {
        Unpoison(block, BlockSize(c));
        l.heads[c] = block->next;
        --l.cached;
        return block;
    }
    ArmDrainer(l);
    void* block = ::operator new(BlockSize(c));
    ++l.fromHeap;
    return block;
}

void RoutineFrameAllocator::Deallocate(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > kLargestCached) {
        ::operator delete(block);
        return;
    }
    FreeLists& l = lists;
    const std::size_t c = ClassOf(size);
    if (l.closed) {
        ::operator delete(block);
        return;
    }
    ArmDrainer(l);
    l.heads[c] = std::construct_at(static_cast<FreeBlock*>(block), FreeBlock{l.heads[c]});
    ++l.cached;
    Poison(block, BlockSize(c));
}

void RoutineFrameAllocator::ReleaseCached() noexcept {
    FreeLists& l = lists;
    for (std::size_t c = 0; c < kClassCount; ++c) {
        while (FreeBlock* block = l.heads[c]) {
            Unpoison(block, BlockSize(c));
            l.heads[c] = block->next;
            ::operator delete(block);
        }
    }
    l.cached = 0;
}

RoutineFrameAllocator::FreshBlocks::FreshBlocks() noexcept { ++lists.fresh; }
RoutineFrameAllocator::FreshBlocks::~FreshBlocks() { --lists.fresh; }

RoutineFrameAllocator::Stats RoutineFrameAllocator::stats() noexcept { return {lists.cached, lists.fromHeap}; }

}  // namespace engine
