#pragma once
// TaskChainElement: one task of a chain of asynchronous tasks. Work() runs the task's routine; when
// it ends, the element records its success and tells each of its successors, in order; a successor
// runs once all of its predecessors are done, whether or not they succeeded. Whoever owns the chain
// starts its first element. No task of the loading uses it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <vector>

namespace rr {

class TaskChainElement : public engine::Component {
public:
    bool success = false;
    bool isDone = false;
    std::vector<engine::Ref<TaskChainElement>> previousTasks;  ///< scene data
    std::vector<engine::Ref<TaskChainElement>> nextTasks;      ///< scene data

    /// Starts the task's routine.
    void Work();
    /// A predecessor has finished: run when every predecessor is done.
    void OnAPreviousTaskComplete(TaskChainElement& task);

protected:
    TaskChainElement() = default;
    TaskChainElement(const TaskChainElement&) = default;

    /// The task's work as a timed routine that calls onCompleted(success) at its end.
    virtual engine::Routine DoTheJob(std::function<void(bool)> onCompleted) = 0;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace rr
