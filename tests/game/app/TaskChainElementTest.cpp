// Chains of tasks: a successor runs once all its predecessors are done, successful or not.

#include "game/app/TaskChainElement.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

// Writes to a journal as its routine starts and after its wait, so the order of the entries shows
// when the chain let each task run.
class TimedTask final : public TaskChainElement {
    RR_COMPONENT(TimedTask)
public:
    float seconds = 0.5f;
    bool succeeds = true;
    std::vector<std::string>* journal = nullptr;

protected:
    engine::Routine DoTheJob(std::function<void(bool)> onCompleted) override {
        journal->push_back("begin " + gameObject().name());
        co_await engine::WaitForSeconds{seconds};
        journal->push_back("end " + gameObject().name());
        // Reported after the "end" entry, so a successor started by this call journals its "begin"
        // behind it.
        onCompleted(succeeds);
    }
};

class TaskChainElementTest : public test::EngineTest {
protected:
    TimedTask& Task(const std::string& name, float seconds, bool succeeds = true) {
        auto& task = engine::GameObject::Create(name).AddComponent<TimedTask>();
        task.seconds = seconds;
        task.succeeds = succeeds;
        task.journal = &log;
        return task;
    }
    // Both directions are filled: one list names whom to start next, the other whom to wait for.
    static void Link(TimedTask& from, TimedTask& to) {
        from.nextTasks.emplace_back(&to);
        to.previousTasks.emplace_back(&from);
    }
    std::vector<std::string> log;
};

TEST_F(TaskChainElementTest, ASuccessorWaitsForAllItsPredecessors) {
    TimedTask& download = Task("download", 0.5f, /*succeeds=*/false);
    TimedTask& unpack = Task("unpack", 0.2f);
    TimedTask& fast = Task("fast", 0.1f);
    TimedTask& finish = Task("finish", 0.1f);
    Link(download, unpack);
    Link(unpack, finish);
    Link(fast, finish);
    // Only the two tasks without predecessors are started by hand. Then fast ends near 0.1 s,
    // download near 0.5, unpack near 0.7 and finish near 0.8, within the 2 s run.
    download.Work();
    fast.Work();
    engine_.RunFor(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"begin download", "begin fast", "end fast", "end download", "begin unpack",
                                             "end unpack", "begin finish", "end finish"}));
    EXPECT_TRUE(download.isDone);
    EXPECT_FALSE(download.success);  // a failed predecessor still lets its successors run
    EXPECT_TRUE(finish.isDone && finish.success);
}

}  // namespace
}  // namespace rr
