/*
 * Hands tasks from posting threads to the one that drains them, through a vector guarded by a
 * mutex. Draining swaps the whole vector out under the lock and runs it unlocked, so a long task
 * does not hold up posting.
 */
#include "engine/core/MainThreadQueue.h"

#include "engine/core/Log.h"

#include <exception>
#include <string>
#include <utility>

namespace engine {

void MainThreadQueue::Post(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    posted_.notify_all();
}

std::size_t MainThreadQueue::Drain() {
    std::vector<Task> batch;
    {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return 0;
        batch.swap(tasks_);
    }
    // Run outside the lock: a task may post again (it then runs at the next drain).
    for (Task& task : batch) {
        try {
            task();
        } catch (const std::exception& e) {
            Log::Error(std::string("A main-thread task threw: ") + e.what());
        } catch (...) {
            Log::Error("A main-thread task threw.");
        }
    }
    // Tasks that threw are counted too.
    return batch.size();
}

std::size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

bool MainThreadQueue::WaitForPending(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The predicate ignores spurious wake-ups and returns at once when a task is already queued.
    return posted_.wait_for(lock, timeout, [this] { return !tasks_.empty(); });
}

}  // namespace engine
