#pragma once
// MainThreadQueue: the one hand-over point from other threads to the main thread. A worker posts a
// task; the engine runs every posted task at the start of its next frame (Engine::RunFrame), so
// results reach game code only on the main thread, before that frame's Update and routines.
// Tasks run in the order they were posted; a task posted while the queue drains waits for the next
// drain. A task that throws is logged as an error and the rest still run.
// Does not: run tasks on any thread of its own, or keep any other state shared between threads.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// Any thread: queues a task for the main thread.
    void Post(Task task);
    /// Main thread: runs the tasks posted so far; returns how many ran.
    std::size_t Drain();
    /// Tasks waiting for the next drain.
    std::size_t pending() const;
    /// Blocks until a task is waiting or `timeout` passed; true if one is waiting. For tools and
    /// tests that drive the queue themselves instead of through frames.
    bool WaitForPending(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable posted_;
    std::vector<Task> tasks_;
};

}  // namespace engine
