// Whole levels of the shipped songs played headless by the perfect autopilot, counting the heap
// allocations of the frames they play steadily (ten seconds in, the composer playing). This binary
// replaces operator new with the benchmarks' counter, so it is a binary of its own; the counted
// frames run inside the level, outside any test-framework code.

#include "bench/AllocationCounter.h"
#include "bench/LevelEngine.h"
#include "tests/game/devtools/LevelTestRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace rr::steady_probe {
// Named functions outside an anonymous namespace, so that their names show in the kept stacks.
[[gnu::noinline]] std::unique_ptr<int> AllocateBeforeSteady() { return std::make_unique<int>(1); }
[[gnu::noinline]] std::unique_ptr<int> AllocateInSteadyFrame() { return std::make_unique<int>(2); }
}  // namespace rr::steady_probe

namespace rr {
namespace {

bool AnyStackNames(const std::vector<std::string>& stacks, const std::string& function) {
    for (const std::string& stack : stacks)
        if (stack.find(function) != std::string::npos) return true;
    return false;
}

using test::LevelTestRig;

std::string Stacks() {
    std::string text;
    for (const std::string& stack : bench::RecordedStacks()) text += "an allocation in a steady frame:\n" + stack + "\n";
    return text;
}

// The counting itself: an allocation made in a steady frame is counted and its call stack kept,
// and one made in a frame before play settles is not.
TEST(SteadyFrames, CountAnAllocationMadeInASteadyFrameOnly) {
    bench::SteadyFrames steady;
    steady.RecordStacks();
    steady.StartRun();
    int earlyFrame = 0;
    bool allocatedSteadily = false;
    std::vector<std::unique_ptr<int>> made;
    made.reserve(2);
    SimulationOptions options;
    options.songID = 1;
    options.maxSeconds = 12.0;
    options.onFrame = [&](const LevelSimulation& level) {
        const bool counted = steady.Sample(level);
        if (++earlyFrame == 30) made.push_back(steady_probe::AllocateBeforeSteady());  // before ten seconds
        if (counted && !allocatedSteadily) {
            made.push_back(steady_probe::AllocateInSteadyFrame());  // counted at the next sample
            allocatedSteadily = true;
        }
    };
    LevelTestRig rig(LevelTestRig::Pilot(AutoPilotMode::Perfect), options);
    rig.Play();
    bench::StopRecordingStacks();
    ASSERT_TRUE(allocatedSteadily);
    ASSERT_GT(steady.frames(), 0.0);
    EXPECT_GE(steady.allocationsPerFrame() * steady.frames(), 1.0);
    const std::vector<std::string> stacks = bench::RecordedStacks();
    EXPECT_TRUE(AnyStackNames(stacks, "AllocateInSteadyFrame")) << Stacks();
    EXPECT_FALSE(AnyStackNames(stacks, "AllocateBeforeSteady")) << Stacks();
}

// Every shipped song, from its tenth second to its last note, with no allocation in a frame; a
// failure lists where each allocation came from.
class SteadyLevel : public ::testing::TestWithParam<int> {};

TEST_P(SteadyLevel, AllocatesNothingOnceItPlaysSteadily) {
    bench::SteadyFrames steady;
    steady.RecordStacks();
    steady.StartRun();
    SimulationOptions options;
    options.songID = GetParam();
    options.onFrame = [&steady](const LevelSimulation& level) { steady.Sample(level); };
    LevelTestRig rig(LevelTestRig::Pilot(AutoPilotMode::Perfect), options);
    const SimulationResult& result = rig.Play();
    bench::StopRecordingStacks();
    ASSERT_EQ(result.outcome, SimulationResult::Outcome::Win) << result.error;
    // Every shipped song plays well over a minute past its first ten seconds.
    ASSERT_GT(steady.frames(), 60.0 * 60.0);
    EXPECT_EQ(steady.allocationsPerFrame() * steady.frames(), 0.0) << Stacks();
}

INSTANTIATE_TEST_SUITE_P(ShippedSongs, SteadyLevel, ::testing::ValuesIn(test::kShippedSongs));

}  // namespace
}  // namespace rr
