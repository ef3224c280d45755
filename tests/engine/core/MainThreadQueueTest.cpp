// The main-thread queue: what other threads post runs on the main thread, in order, at the start of
// the engine's next frame.

#include "engine/core/MainThreadQueue.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::MainThreadQueue;
using ::testing::ElementsAre;

TEST(MainThreadQueueTest, RunsTasksInOrderAndLeavesTasksPostedWhileDrainingForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] { ran.push_back("a"); });
    queue.Post([&] {
        ran.push_back("b");
        // Posting from inside a running task must neither deadlock nor lengthen the current drain:
        // the first Drain returns 2 and leaves this task pending.
        queue.Post([&] { ran.push_back("posted by b"); });
    });
    EXPECT_EQ(queue.pending(), 2u);
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_THAT(ran, ElementsAre("a", "b"));
    EXPECT_EQ(queue.pending(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_THAT(ran, ElementsAre("a", "b", "posted by b"));
    EXPECT_EQ(queue.Drain(), 0u);
}

TEST(MainThreadQueueTest, ATaskThatThrowsIsLoggedAndTheOthersStillRun) {
    engine::LogCapture log;
    MainThreadQueue queue;
    int ran = 0;
    queue.Post([] { throw std::runtime_error("decoder broke"); });
    queue.Post([&] { ++ran; });
    // The task that threw counts as run, so the result is 2 although only one task reached its
    // end.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.count("decoder broke"), 1);
}

TEST(MainThreadQueueTest, TasksFromManyThreadsAllRunOnTheDrainingThreadKeepingEachThreadsOrder) {
    MainThreadQueue queue;
    constexpr int kThreads = 4;
    constexpr int kTasks = 500;
    std::vector<std::vector<int>> seen(kThreads);  // touched only by the tasks, on this thread
    std::vector<std::thread::id> drainers;
    {
        // The threads join when this block closes, so by the final Drain every post has been made.
        // The queue and both vectors are declared outside it and outlive the threads.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&queue, &seen, &drainers, t] {
                // `t` is captured by value because the outer loop goes on changing its own copy.
                for (int i = 0; i < kTasks; ++i)
                    queue.Post([&seen, &drainers, t, i] {
                        seen[static_cast<std::size_t>(t)].push_back(i);
                        drainers.push_back(std::this_thread::get_id());
                    });
            });
        // Drain while they post.
        for (int round = 0; round < 50; ++round) queue.Drain();
    }
    // Takes whatever the 50 rounds left, which may be anything from nothing to all 2000 tasks.
    queue.Drain();
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), static_cast<std::size_t>(kTasks));
        // Value i at index i proves order within one thread; how the threads interleave is left
        // open.
        for (int i = 0; i < kTasks; ++i) EXPECT_EQ(list[static_cast<std::size_t>(i)], i);
    }
    for (std::thread::id id : drainers) ASSERT_EQ(id, std::this_thread::get_id());
}

TEST(MainThreadQueueTest, WaitForPendingWakesWhenAnotherThreadPosts) {
    MainThreadQueue queue;
    // An empty queue makes the wait run out and return false.
    EXPECT_FALSE(queue.WaitForPending(std::chrono::milliseconds(1)));
    std::jthread poster([&queue] { queue.Post([] {}); });
    // The post may land before or after the wait begins, and both must give true. Ten seconds is
    // only an upper limit, not a delay.
    EXPECT_TRUE(queue.WaitForPending(std::chrono::seconds(10)));
}

// Notes the frame in which it updates, and whether the queue's task had run by then.
class UpdateWatcher final : public engine::Component {
    RR_COMPONENT(UpdateWatcher)
public:
    // Read without a null check in Update, so it must be set before the first frame runs.
    const bool* taskRan = nullptr;
    std::vector<std::pair<std::uint64_t, bool>> updates;

protected:
    void Update() override { updates.emplace_back(engine::Time::frameCount(), *taskRan); }
};

class EngineMainThreadQueue : public rr::test::EngineTest {};

TEST_F(EngineMainThreadQueue, TheEngineRunsPostedTasksAtTheStartOfTheNextFrameBeforeUpdate) {
    bool ran = false;
    std::uint64_t ranInFrame = 0;
    auto& watcher = engine::GameObject::Create("watcher").AddComponent<UpdateWatcher>();
    watcher.taskRan = &ran;
    Frames(1);
    // Joining the temporary thread at once means the post is complete before the check below, so a
    // false `ran` shows that the task is waiting, not that it came late.
    std::jthread([this, &ran, &ranInFrame] {
        engine_.mainThread().Post([&ran, &ranInFrame] {
            ran = true;
            ranInFrame = engine::Time::frameCount();
        });
    }).join();
    EXPECT_FALSE(ran) << "nothing runs between frames";
    Frames(1);
    EXPECT_TRUE(ran);
    // The first Frames(1) was frame 1, so the task posted after it belongs to frame 2.
    EXPECT_EQ(ranInFrame, 2u);
    ASSERT_EQ(watcher.updates.size(), 2u);
    // Update noted frame 2 with the flag already true, which puts the task ahead of it within the
    // same frame.
    EXPECT_EQ(watcher.updates[1], std::make_pair(std::uint64_t{2}, true)) << "the task ran before that frame's Update";
}

}  // namespace
