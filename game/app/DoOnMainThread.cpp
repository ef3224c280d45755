/*
 * Passes actions from any thread to the main thread through one process-wide queue under a mutex.
 * QueueOnMainThread appends, and Update calls Drain once a frame to take actions from the front
 * and run them. The queue belongs to no instance, so actions can be queued before the component
 * exists, and OnDestroy has to empty it explicitly.
 */
#include "game/app/DoOnMainThread.h"

#include "engine/core/Log.h"

#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <utility>

namespace rr {
namespace {

struct TaskQueue {
    std::mutex lock;
    std::deque<DoOnMainThread::Action> tasks;
};

TaskQueue& Tasks() {
    static TaskQueue queue;
    return queue;
}

}  // namespace

void DoOnMainThread::Initial() { (void)Instance(); }

void DoOnMainThread::QueueOnMainThread(Action action) {
    // An empty function would throw std::bad_function_call when Drain calls it.
    if (!action) return;
    TaskQueue& queue = Tasks();
    std::lock_guard guard(queue.lock);
    queue.tasks.push_back(std::move(action));
}

std::size_t DoOnMainThread::pending() {
    TaskQueue& queue = Tasks();
    std::lock_guard guard(queue.lock);
    return queue.tasks.size();
}

std::size_t DoOnMainThread::Drain() {
    TaskQueue& queue = Tasks();
    std::size_t ran = 0;
    for (;;) {
        Action action;
        {
            // The lock covers just the move out of the queue. The mutex is not recursive, so an
            // action that queues another would deadlock if it ran under the lock.
            std::lock_guard guard(queue.lock);
            if (queue.tasks.empty()) return ran;
            action = std::move(queue.tasks.front());
            queue.tasks.pop_front();
        }
        ++ran;
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("A main-thread action threw: ") + e.what());
        } catch (...) {
            engine::Log::Error("A main-thread action threw.");
        }
    }
}

void DoOnMainThread::Start() { engine::DontDestroyOnLoad(gameObject()); }

void DoOnMainThread::Update() { Drain(); }

void DoOnMainThread::OnDestroy() {
    // What waits was for the run that is over: a later instance starts with an empty queue.
    TaskQueue& queue = Tasks();
    // Declared outside the locked block so that the dropped actions are destroyed after the lock
    // is released; a captured object's destructor may itself queue an action.
    std::deque<Action> dropped;
    {
        std::lock_guard guard(queue.lock);
        dropped.swap(queue.tasks);
    }
}

}  // namespace rr
