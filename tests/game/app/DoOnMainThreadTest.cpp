// The main-thread dispatcher: queue order, actions queued during the drain running in the same
// frame, a throwing action, and many threads queueing at once while frames drain.

#include "engine/core/Log.h"
#include "game/app/DoOnMainThread.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace rr {
namespace {

// Queues small lambdas on the dispatcher, steps frames by hand with Frames, then checks what the
// lambdas recorded in the test's own locals. The fixture is built anew for each test, so Initial
// has run before a body queues anything. Lambdas that record do so through references to those
// locals, so the frames that drain them must run before the test returns.
class DoOnMainThreadTest : public test::EngineTest {
protected:
    DoOnMainThreadTest() { DoOnMainThread::Initial(); }
};

TEST_F(DoOnMainThreadTest, ActionsRunInOrderAndThoseQueuedDuringTheDrainRunInTheSameFrame) {
    std::vector<int> ran;
    DoOnMainThread::QueueOnMainThread([&] {
        ran.push_back(1);
        // Queued while 1 runs, when 2 is already waiting, so it goes behind it: 1, 2, 3, then 4
        // from the next level down.
        DoOnMainThread::QueueOnMainThread([&] {
            ran.push_back(3);
            DoOnMainThread::QueueOnMainThread([&] { ran.push_back(4); });
        });
    });
    DoOnMainThread::QueueOnMainThread([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());  // nothing runs before a frame
    Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(DoOnMainThread::pending(), 0u);
}

TEST_F(DoOnMainThreadTest, AThrowingActionIsLoggedAndTheRestStillRun) {
    engine::LogCapture log;
    int after = 0;
    // Queued first, so the count below shows that the drain went on past the exception.
    DoOnMainThread::QueueOnMainThread([] { throw std::runtime_error("boom"); });
    DoOnMainThread::QueueOnMainThread([&] { ++after; });
    Frames(1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(log.count("A main-thread action threw: boom"), 1);
}

TEST_F(DoOnMainThreadTest, TheInstanceIsOneAndOutlivesASceneSwitch) {
    DoOnMainThread* first = DoOnMainThread::Instance();
    Frames(1);  // it keeps itself when it starts
    engine_.scenes().Register("Other", [] {});
    engine_.scenes().LoadScene("Other");
    EXPECT_EQ(DoOnMainThread::Instance(), first);
    EXPECT_EQ(engine_.FindObjectsOfType<DoOnMainThread>().size(), 1u);
}

TEST_F(DoOnMainThreadTest, ManyThreadsQueueingWhileFramesDrainLoseNothingAndKeepEachThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kActions = 2000;
    std::vector<int> next(kThreads, 0);  // main thread only: the next number each thread's actions must bring
    std::atomic<int> ran{0};
    int outOfOrder = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kActions; ++i)
                DoOnMainThread::QueueOnMainThread([&, t, i] {
                    if (next[t] != i) ++outOfOrder;
                    // Set from i rather than incremented, so one gap counts once: if 5 is lost, 6
                    // mismatches, next becomes 7 and 7 matches.
                    next[t] = i + 1;
                    ++ran;
                });
        });
    // Bounds the wait, so a lost action fails the count of 16000 below instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ran.load() < kThreads * kActions && std::chrono::steady_clock::now() < deadline) Frames(1);
    for (std::thread& thread : threads) thread.join();
    Frames(1);
    EXPECT_EQ(ran.load(), kThreads * kActions);
    EXPECT_EQ(outOfOrder, 0);
}

}  // namespace
}  // namespace rr
