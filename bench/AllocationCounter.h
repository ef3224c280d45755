#pragma once
// Counts heap allocations in a benchmark binary: AllocationCounter.cpp, linked into every
// benchmark, replaces the global operator new and delete.

#include <cstddef>

namespace rr::bench {
/// Heap allocations made by this process so far.
std::size_t Allocations();
}  // namespace rr::bench
