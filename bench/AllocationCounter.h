#pragma once
// Counts heap allocations in a benchmark or test binary: AllocationCounter.cpp, linked into the
// binary, replaces the global operator new and delete. While asked to, it also keeps the call
// stacks of the first allocations (a fixed store, so keeping them allocates nothing), to say where
// allocations in a stretch that should make none come from.
// Does not: count malloc called directly, or allocations of other processes.

#include <cstddef>
#include <string>
#include <vector>

namespace rr::bench {
/// Heap allocations made by this process so far.
std::size_t Allocations();

/// Starts keeping the call stacks of allocations made from now on (the first few dozen), dropping
/// those kept before.
void StartRecordingStacks();
/// Stops keeping call stacks.
void StopRecordingStacks();
/// Keeps call stacks again, after those kept before.
void ResumeRecordingStacks();
/// How many call stacks have been kept so far (up to the store's size).
std::size_t RecordedStackCount();
/// Forgets the call stacks kept after the first `count` (those of a stretch that turned out not to count).
void ForgetRecordedStacksAfter(std::size_t count);
/// The call stacks kept, each as one text of one frame a line (symbol names where the binary
/// exports them; raw addresses otherwise). Call it after StopRecordingStacks.
std::vector<std::string> RecordedStacks();
}  // namespace rr::bench
