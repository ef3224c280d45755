/*
 * Runs the server with faults switched on and checks what a client sees: forced statuses, random
 * failures that repeat with a seed, and slow answers. Most tests build their options with
 * WithFaults and pass them to the fixture's Start(), which replaces the running server but keeps
 * the folder, so stored events outlive a restart. The remaining tests check that a server which
 * cannot run says why, and which host names count as loopback.
 */
#include "tests/tools/backend/BackendFixture.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace rr::backend::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Json = nlohmann::json;

using BackendFaults = BackendFixture;

// The folder and port stay at their defaults here because Start() sets both.
BackendOptions WithFaults(FaultOptions faults) {
    BackendOptions options;
    options.faults = faults;
    return options;
}

TEST_F(BackendFaults, AForcedStatusAnswersEveryConfigRequestButNotTheEvents) {
    WriteConfig(R"({"a": 1})");
    // 200 is among the forced statuses to show that the body is replaced as well: the answer is
    // the "forced" error and not the config.
    for (const int status : {500, 429, 200}) {
        SCOPED_TRACE(status);
        Start(WithFaults({.forcedStatus = status}));
        const auto config = Client().Get("/config");
        ASSERT_TRUE(config);
        EXPECT_EQ(config->status, status);
        EXPECT_EQ(Json::parse(config->body), Json({{"error", "forced"}}));
        const auto events = PostEvents(BatchJson({"s" + std::to_string(status)}));
        ASSERT_TRUE(events);
        EXPECT_EQ(events->status, 200);
    }
}

TEST_F(BackendFaults, AFailRateOfOneFailsEveryRequestAndZeroNone) {
    WriteConfig(R"({"a": 1})");
    Start(WithFaults({.failRate = 1.0, .seed = 3}));
    for (int i = 0; i < 20; ++i) {
        const auto config = Client().Get("/config");
        const auto events = PostEvents(BatchJson({"f" + std::to_string(i)}));
        ASSERT_TRUE(config && events);
        EXPECT_EQ(config->status, 503);
        EXPECT_EQ(events->status, 503);
    }
    // This has to be checked before the restart. The second round posts the same ids f0 to f19, so
    // the final count of 20 could not reveal rows left by the first.
    EXPECT_THAT(StoredIds(), IsEmpty());

    Start(WithFaults({.failRate = 0.0, .seed = 3}));
    for (int i = 0; i < 20; ++i) {
        const auto config = Client().Get("/config");
        const auto events = PostEvents(BatchJson({"f" + std::to_string(i)}));
        ASSERT_TRUE(config && events);
        EXPECT_EQ(config->status, 200);
        EXPECT_EQ(events->status, 200);
    }
    EXPECT_EQ(StoredIds().size(), 20u);
}

TEST_F(BackendFaults, TheFailuresOfAFailRateRepeatWithTheirSeed) {
    WriteConfig(R"({"a": 1})");
    // Each call starts a new server and sends 40 requests one after another, recording one
    // character for each: F for 503, a dot for 200, ? for no answer and ! for any other status.
    const auto outcomes = [this](std::uint64_t seed) {
        Start(WithFaults({.failRate = 0.5, .seed = seed}));
        std::string statuses;
        for (int i = 0; i < 40; ++i) {
            const auto answer = Client().Get("/config");
            statuses += !answer ? '?' : answer->status == 503 ? 'F' : answer->status == 200 ? '.' : '!';
        }
        return statuses;
    };
    const std::string first = outcomes(7);
    EXPECT_EQ(outcomes(7), first);
    EXPECT_NE(outcomes(8), first);
    // Both outcomes must occur, since a run of only failures or only successes would also repeat
    // with its seed.
    EXPECT_THAT(first, HasSubstr("F"));
    EXPECT_THAT(first, HasSubstr("."));
    EXPECT_EQ(first.find_first_not_of("F."), std::string::npos) << first;
}

TEST_F(BackendFaults, StoppingEndsTheWaitOfASlowRequest) {
    WriteConfig(R"({"a": 1})");
    Start(WithFaults({.slowSeconds = 3600.0}));
    std::thread client([this] {
        httplib::Client slow = Client();
        // The client must be as patient as the server's wait. With a shorter timeout it could give
        // up by itself, and the test would show nothing about Stop().
        slow.set_read_timeout(3600);
        const auto answer = slow.Get("/config");
        // Either the wait was cut short, or the connection closed before the request got in.
        if (answer) {
            EXPECT_EQ(answer->status, 503);
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // lets the request reach its wait
    server_->Stop();
    // If Stop() left the request waiting, this join would block for up to the hour.
    client.join();
}

TEST_F(BackendFaults, APortInUseOrAFolderThatIsNotThereIsRefusedWithItsReason) {
    Start();
    BackendOptions second;
    // The folder is a valid one, so the port is the only thing that can be refused. A bad port
    // shows up in Start(), a missing folder already in the constructor.
    second.dir = folder_.path();
    second.port = server_->port();
    BackendServer other(second);
    try {
        other.Start();
        ADD_FAILURE() << "a second server started on a port in use";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("Address already in use"));
        EXPECT_THAT(e.what(), HasSubstr(std::to_string(server_->port())));
    }
    // The first one still answers.
    const auto answer = Client().Get("/nothing-here");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 404);
    EXPECT_EQ(Json::parse(answer->body), Json({{"error", "no such route"}}));

    BackendOptions missing;
    missing.dir = folder_.path() / "not-there";
    EXPECT_THROW(BackendServer{missing}, std::runtime_error);
}

TEST(BackendHost, OnlyLoopbackAddressesCountAsLoopback) {
    for (const char* host : {"127.0.0.1", "127.1.2.3", "::1", "localhost"})
        EXPECT_TRUE(BackendServer::IsLoopbackHost(host)) << host;
    for (const char* host : {"0.0.0.0", "192.168.1.10", "::", "example.com", "128.0.0.1", ""})
        EXPECT_FALSE(BackendServer::IsLoopbackHost(host)) << host;
}

}  // namespace
}  // namespace rr::backend::test
