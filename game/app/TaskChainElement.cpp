/*
 * Drives tasks by completion callbacks: Work starts the DoTheJob routine, whose callback sets the
 * flags and calls the successors, and each of those starts its own Work once its predecessors'
 * flags allow it.
 */
#include "game/app/TaskChainElement.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace rr {

void TaskChainElement::Work() {
    const engine::Ref<TaskChainElement> self(this);
    StartCoroutine(DoTheJob([self](bool succeeded) {
        TaskChainElement* task = self.get();
        if (!task) return;
        task->success = succeeded;
        // Must be set before the successors are told, because they read this flag to decide
        // whether to run.
        task->isDone = true;
        // A copy: a successor's work may change this element's lists.
        const std::vector<engine::Ref<TaskChainElement>> next = task->nextTasks;
        for (const auto& successor : next)
            if (successor) successor->OnAPreviousTaskComplete(*task);
    }));
}

void TaskChainElement::OnAPreviousTaskComplete(TaskChainElement&) {
    // An empty reference counts as done, so it cannot hold the chain up.
    const bool allDone = std::all_of(previousTasks.begin(), previousTasks.end(),
                                     [](const engine::Ref<TaskChainElement>& t) { return !t || t->isDone; });
    if (allDone) Work();
}

void TaskChainElement::Fields(engine::FieldVisitor& v) {
    v.Reference("previousTasks", previousTasks);
    v.Reference("nextTasks", nextTasks);
}

}  // namespace rr
