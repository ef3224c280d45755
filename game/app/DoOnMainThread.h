#pragma once
// DoOnMainThread: the hand-over from background threads (the remote services' continuations) to
// the main thread. Any thread queues an action; the instance runs the queued actions every frame,
// in queue order, and an action queued while the queue drains runs in the same frame (unlike the
// engine's MainThreadQueue, whose drain takes a batch). The queue is the class's own, guarded by a
// lock that is held only to add or take one action, never while one runs.
// The instance keeps itself across scene switches once it starts; when it goes, actions still
// waiting are dropped (they were for a run that is over).
// Does not: run anything on a thread of its own, or order actions of different threads.

#include "game/core/UtilitySingletonMono.h"

#include <cstddef>
#include <functional>

namespace rr {

class DoOnMainThread : public UtilitySingletonMono<DoOnMainThread> {
    RR_COMPONENT(DoOnMainThread)

public:
    using Action = std::function<void()>;

    /// Does nothing; calling it makes the single instance.
    static void Initial();
    /// Any thread: queues `action` for the main thread's next drain.
    static void QueueOnMainThread(Action action);
    /// Actions waiting.
    static std::size_t pending();

    /// Main thread: runs actions until the queue is empty, those queued meanwhile included. An
    /// action that throws is logged as an error and the rest still run. Returns how many ran.
    static std::size_t Drain();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace rr
