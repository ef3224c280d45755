// The free lists that routine frames are recycled through: which blocks come back, which bypass
// the lists, and that each thread keeps its own.

#include "engine/core/RoutineFrameAllocator.h"
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define RR_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RR_TEST_ASAN 1
#endif
#endif

namespace {

using engine::RoutineFrameAllocator;
constexpr std::size_t kBound = RoutineFrameAllocator::kLargestCached;

class FrameLists : public ::testing::Test {
protected:
    FrameLists() { RoutineFrameAllocator::ReleaseCached(); }
    ~FrameLists() override { RoutineFrameAllocator::ReleaseCached(); }
    static std::size_t cached() { return RoutineFrameAllocator::stats().cachedBlocks; }
    static std::size_t fromHeap() { return RoutineFrameAllocator::stats().blocksFromHeap; }
};

struct SizeCase {
    std::size_t size;
    bool cached;  // kept on a list once freed
    friend void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.size << " bytes"; }
};

class FrameSizes : public FrameLists, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FrameSizes, BlockIsAlignedWholeAndRecycledUpToTheBound) {
    const auto [size, kept] = GetParam();
    void* block = RoutineFrameAllocator::Allocate(size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u);
    std::memset(block, 0xAB, size);  // the sanitizer build reports a block smaller than asked for
    const std::size_t heapBefore = fromHeap();
    RoutineFrameAllocator::Deallocate(block, size);
    EXPECT_EQ(cached(), kept ? 1u : 0u);
    if (!kept) return;
    EXPECT_EQ(RoutineFrameAllocator::Allocate(size), block);
    EXPECT_EQ(fromHeap(), heapBefore);
    EXPECT_EQ(cached(), 0u);
    RoutineFrameAllocator::Deallocate(block, size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameSizes,
                         ::testing::Values(SizeCase{1, true}, SizeCase{63, true}, SizeCase{64, true},
                                           SizeCase{65, true}, SizeCase{300, true}, SizeCase{kBound - 1, true},
                                           SizeCase{kBound, true}, SizeCase{kBound + 1, false},
                                           SizeCase{5 * kBound, false}));

TEST_F(FrameLists, FreedBlockServesItsOwnSizeClassOnly) {
    struct Pair {
        std::size_t freed, asked;
        bool same;
    };
    const Pair pairs[] = {{100, 100, true}, {100, 65, true},  {100, 128, true}, {100, 129, false},
                          {100, 64, false}, {64, 1, true},    {kBound, kBound - 63, true}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(testing::Message() << "freed " << p.freed << ", asked " << p.asked);
        void* freed = RoutineFrameAllocator::Allocate(p.freed);
        RoutineFrameAllocator::Deallocate(freed, p.freed);
        void* asked = RoutineFrameAllocator::Allocate(p.asked);
        EXPECT_EQ(asked == freed, p.same);
        RoutineFrameAllocator::Deallocate(asked, p.asked);
    }
}

TEST_F(FrameLists, MostRecentlyFreedComesFirstAndReleaseEmptiesTheLists) {
    std::vector<void*> blocks;
    for (int i = 0; i < 3; ++i) blocks.push_back(RoutineFrameAllocator::Allocate(200));
    for (void* b : blocks) RoutineFrameAllocator::Deallocate(b, 200);
    EXPECT_EQ(cached(), 3u);
    for (int i = 2; i >= 0; --i) EXPECT_EQ(RoutineFrameAllocator::Allocate(200), blocks[static_cast<std::size_t>(i)]);
    for (void* b : blocks) RoutineFrameAllocator::Deallocate(b, 200);

    RoutineFrameAllocator::ReleaseCached();
    EXPECT_EQ(cached(), 0u);
    const std::size_t heapBefore = fromHeap();
    void* fresh = RoutineFrameAllocator::Allocate(200);
    EXPECT_EQ(fromHeap(), heapBefore + 1);
    RoutineFrameAllocator::Deallocate(fresh, 200);
}

// A block freed on a worker joins the worker's lists, and they go back to the heap when it ends
// (the sanitizer build reports them as a leak otherwise), even if the worker never took a block
// from the heap itself.
TEST_F(FrameLists, EachThreadKeepsItsOwnLists) {
    void* mine = RoutineFrameAllocator::Allocate(100);
    RoutineFrameAllocator::Deallocate(mine, 100);
    void* handedOver = RoutineFrameAllocator::Allocate(500);

    std::size_t cachedAtStart = 99, cachedAtEnd = 0;
    bool tookItBack = false;
    std::thread worker([&] {
        cachedAtStart = RoutineFrameAllocator::stats().cachedBlocks;
        RoutineFrameAllocator::Deallocate(handedOver, 500);
        tookItBack = RoutineFrameAllocator::Allocate(500) == handedOver;
        RoutineFrameAllocator::Deallocate(handedOver, 500);
        cachedAtEnd = RoutineFrameAllocator::stats().cachedBlocks;
    });
    worker.join();
    EXPECT_EQ(cachedAtStart, 0u);
    EXPECT_TRUE(tookItBack);
    EXPECT_EQ(cachedAtEnd, 1u);
    EXPECT_EQ(cached(), 1u);
    EXPECT_EQ(RoutineFrameAllocator::Allocate(100), mine);
    RoutineFrameAllocator::Deallocate(mine, 100);
}

engine::Routine Waiting(int id) {
    engine::NextFrame next;
    for (;;) {
        co_await next;
        static_cast<void>(id);
    }
}

// Frames made in advance add to those cached already (two reservations give room for both), and as
// many routines as were reserved then live at once without the heap; the first beyond does not.
TEST_F(FrameLists, ReservedFramesAddUpAndServeThatManyRoutinesAtOnce) {
    engine::ReserveRoutineFrames(3, [] { return Waiting(0); });
    engine::ReserveRoutineFrames(2, [] { return Waiting(0); });
    EXPECT_EQ(cached(), 5u);
    const std::size_t heapBefore = fromHeap();
    std::vector<engine::Routine> live;
    for (int i = 0; i < 5; ++i) live.push_back(Waiting(i));
    EXPECT_EQ(fromHeap(), heapBefore);
    EXPECT_EQ(cached(), 0u);
    live.push_back(Waiting(5));
    EXPECT_EQ(fromHeap(), heapBefore + 1);
    live.clear();
    EXPECT_EQ(cached(), 6u);
}

// A cached block is still out of bounds to the program: touching a destroyed frame is reported.
TEST_F(FrameLists, TouchingAFreedBlockIsReportedInTheSanitizerBuild) {
#ifndef RR_TEST_ASAN
    GTEST_SKIP() << "needs AddressSanitizer";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    void* block = RoutineFrameAllocator::Allocate(100);
    RoutineFrameAllocator::Deallocate(block, 100);
    EXPECT_DEATH(static_cast<volatile char*>(block)[40] = 1, "use-after-poison");
#endif
}

}  // namespace
