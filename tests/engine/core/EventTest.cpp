// Event<Args...>: ordered listeners and what a raise does when listeners change under it.

#include "engine/core/Event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Connection;
using engine::Event;
using engine::ScopedConnection;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Calls = std::vector<std::string>;

// AddListener and Bind feed one ordered list, so the bound listener keeps its place between the
// two added ones.
TEST(Events, ListenersRunInTheOrderTheyWereAddedWithTheArguments) {
    Event<int, const std::string&> event;
    Calls calls;
    event.AddListener([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    event.Bind([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    event.AddListener([&](int n, const std::string& s) { calls.push_back("c" + std::to_string(n) + s); });
    event.Invoke(7, std::string("x"));
    EXPECT_THAT(calls, ElementsAre("a7x", "b7x", "c7x"));
    EXPECT_EQ(event.ListenerCount(), 3u);
}

TEST(Events, RemovingDuringARaise) {
    Event<> event;
    Calls calls;
    // Declared first and captured by reference, because the lambdas use connections that are
    // assigned only after the lambdas are made.
    Connection self, later, earlier;
    earlier = event.AddListener([&] { calls.push_back("earlier"); });
    self = event.AddListener([&] {
        calls.push_back("self");
        self.Disconnect();
        later.Disconnect();    // not reached yet: not called
        earlier.Disconnect();  // already ran
    });
    later = event.AddListener([&] { calls.push_back("later"); });
    event.AddListener([&] { calls.push_back("last"); });
    event.Invoke();
    // A removal takes effect at once without upsetting the walk: "later" is skipped, yet "last"
    // behind it still runs.
    EXPECT_THAT(calls, ElementsAre("earlier", "self", "last"));
    calls.clear();
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("last"));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(Events, ListenerAddedDuringARaiseRunsFromTheNextRaise) {
    Event<> event;
    Calls calls;
    event.AddListener([&] {
        calls.push_back("adder");
        // Every raise adds one more listener, so the second raise runs "adder" and the one from
        // the first raise, but not the one it adds itself.
        event.AddListener([&] { calls.push_back("added"); });
    });
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("adder"));
    calls.clear();
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("adder", "added"));
}

TEST(Events, RemoveAllListenersKeepsBoundOnesEvenDuringARaise) {
    Event<> event;
    Calls calls;
    event.Bind([&] { calls.push_back("bound"); });
    event.AddListener([&] {
        calls.push_back("clearer");
        // Takes out the listener that is running and "runtime", which has not had its turn; both
        // made with Bind stay.
        event.RemoveAllListeners();
    });
    event.AddListener([&] { calls.push_back("runtime"); });
    event.Bind([&] { calls.push_back("bound later"); });
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("bound", "clearer", "bound later"));
    calls.clear();
    event.Invoke();
    EXPECT_THAT(calls, ElementsAre("bound", "bound later"));
    EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST(Events, NestedRaiseSeesTheSameListeners) {
    Event<int> event;
    Calls calls;
    event.AddListener([&](int depth) {
        calls.push_back("outer" + std::to_string(depth));
        // Only depth 0 raises again, which ends the recursion. The inner raise finishes both
        // listeners before the outer one reaches its second, hence "second1" before "second0".
        if (depth == 0) event.Invoke(1);
    });
    event.AddListener([&](int depth) { calls.push_back("second" + std::to_string(depth)); });
    event.Invoke(0);
    EXPECT_THAT(calls, ElementsAre("outer0", "outer1", "second1", "second0"));
}

TEST(Events, ScopedConnectionRemovesItsListener) {
    Event<> event;
    int calls = 0;
    {
        ScopedConnection scoped = event.AddListener([&] { ++calls; });
        // The move hands over the duty to disconnect: the listener survives it and goes when the
        // block ends, so the Invoke() after the block adds nothing.
        ScopedConnection moved = std::move(scoped);
        event.Invoke();
    }
    event.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.ListenerCount(), 0u);

    ScopedConnection held = event.AddListener([&] { ++calls; });
    held = event.AddListener([&] { calls += 10; });  // the first one goes at the assignment
    event.Invoke();
    // 1 + 10: had the first listener stayed, the sum would be 12.
    EXPECT_EQ(calls, 11);
}

TEST(Events, ConnectionOutlivingTheEventIsHarmless) {
    Connection connection;
    // Both connections outlive the event. This one also disconnects in its destructor at the end
    // of the test, when the event is long gone.
    ScopedConnection scoped;
    {
        Event<> event;
        connection = event.AddListener([] {});
        scoped = event.AddListener([] {});
        EXPECT_TRUE(connection.Valid());
    }
    EXPECT_FALSE(connection.Valid());
    EXPECT_FALSE(connection.Disconnect());
}

TEST(Events, ListenerMayDestroyTheEventsOwnerDuringTheRaise) {
    struct Owner {
        Event<int> changed;
    };
    auto owner = std::make_unique<Owner>();
    Calls calls;
    owner->changed.AddListener([&](int) {
        calls.push_back("destroyer");
        // Destroys the event in the middle of its own Invoke(). The raise has to keep its
        // listeners alive by itself, since the next one is still called with 3.
        owner.reset();
    });
    owner->changed.AddListener([&](int n) { calls.push_back("after " + std::to_string(n)); });
    owner->changed.Invoke(3);
    EXPECT_EQ(owner, nullptr);
    EXPECT_THAT(calls, ElementsAre("destroyer", "after 3"));
}

TEST(Events, CopyStartsEmptyAndMoveTakesTheListeners) {
    Event<> original;
    int calls = 0;
    original.AddListener([&] { ++calls; });
    // A copied event has no listeners, so copying its owner does not subscribe anyone a second
    // time.
    Event<> copy = original;
    copy.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(copy.ListenerCount(), 0u);

    Event<> moved = std::move(original);
    moved.Invoke();
    original.Invoke();  // NOLINT: a moved-from event stays usable
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(original.ListenerCount(), 0u);  // NOLINT
}

}  // namespace
