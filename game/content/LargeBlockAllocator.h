#pragma once
// LargeBlockAllocator<T>: an allocator for one big array (a file's events) that asks the kernel
// for huge pages when the block is large, so that the first touch of tens of megabytes costs a
// few dozen page faults instead of thousands. Small blocks, and systems without transparent huge
// pages, get ordinary memory. Pages never touched stay free either way.
// Does not: pool, or help small or many allocations.

#include <cstddef>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Veltrano {

template <typename T>
class LargeBlockAllocator {
public:
    using value_type = T;

    LargeBlockAllocator() = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) {}  // NOLINT: rebinding is implicit

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (bytes >= kLarge) {
            void* block = mmap(nullptr, Rounded(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block == MAP_FAILED) throw std::bad_alloc();
            madvise(block, Rounded(bytes), MADV_HUGEPAGE);  // a hint: without it, ordinary pages
            return static_cast<T*>(block);
        }
#endif
        return static_cast<T*>(::operator new(bytes));
    }

    void deallocate(T* p, std::size_t n) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (n * sizeof(T) >= kLarge) {
            munmap(p, Rounded(n * sizeof(T)));
            return;
        }
#endif
        ::operator delete(p);
    }

    template <typename U>
    friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator<U>&) {
        return true;
    }

private:
    static constexpr std::size_t kLarge = std::size_t{4} << 20;  // two huge pages and more
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
    static std::size_t Rounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }
};

}  // namespace Veltrano
