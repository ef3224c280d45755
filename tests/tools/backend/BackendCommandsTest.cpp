/*
 * Checks the backend's `serve` and `events` commands, from their options and exit statuses to a
 * running server. Short runs go through RunWith, while the ones that must be signalled run as
 * background programs. Both sides meet in an event table kept in a temporary folder: the tests
 * insert rows for `events` to print, or post a batch over HTTP and read the rows that `serve`
 * stored. The background tests wait for a program's output before the next step, so they need no
 * fixed delays.
 */
#include "tests/support/TempFolder.h"
#include "tests/tools/ToolRun.h"
#include "tests/tools/backend/BackendFixture.h"
#include "tests/tools/backend/BackgroundProgram.h"

#include <gmock/gmock.h>

#include <signal.h>

namespace rr::tool {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using backend::test::BatchJson;

constexpr const char* kTool = RR_TOOL_PROGRAM;

TEST(BackendEventsCommand, PrintsOneTabSeparatedLinePerEventInArrivalOrder) {
    // The first batch has id b before a, with equal event times, so sorting by id would show up as
    // a changed order. The first column printed is the arrival time given to Insert, not the
    // event's own time, and an event without parameters prints null.
    const rr::test::TempFolder folder("backend-events");
    {
        // The inner scope closes this table before the command opens the same folder.
        backend::EventTable table(folder.path());
        const std::vector<backend::Event> first{
            {"b", "firebase", "user_property", "2026-12-26T10:00:00Z", R"({"name":"songs","value":"3"})"},
            {"a", "engine", "app open", "2026-12-26T10:00:00Z", std::nullopt}};
        table.Insert(first, "2026-12-26T11:00:00.000Z");
        const std::vector<backend::Event> second{{"c", "appsflyer", "af_level", "2026-12-26T10:00:01Z", R"({"level":2})"}};
        table.Insert(second, "2026-12-26T11:00:01.500Z");
    }
    const ToolRun run = RunWith({"backend", "events", "--dir", folder.path().string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "2026-12-26T11:00:00.000Z\tfirebase\tuser_property\t{\"name\":\"songs\",\"value\":\"3\"}\n"
              "2026-12-26T11:00:00.000Z\tengine\tapp open\tnull\n"
              "2026-12-26T11:00:01.500Z\tappsflyer\taf_level\t{\"level\":2}\n");
}

// Status 2 means the command line was wrong, status 1 that a well-formed command failed.
TEST(BackendCommands, BadCommandLinesAreUsageErrorsAndAMissingFolderIsAFailure) {
    const rr::test::TempFolder folder("backend-usage");
    const std::string dir = folder.path().string();
    // The numbers sit just outside their ranges: 65535 is the highest port, and 99 and 600 lie
    // either side of the HTTP statuses 100 to 599. The value nan needs its own case because it
    // compares false with both bounds, so a check for too low or too high lets it through.
    const std::vector<std::vector<std::string>> usage{
        {"backend"},
        {"backend", "serve"},
        {"backend", "serve", "--dir", dir, "--port", "65536"},
        {"backend", "serve", "--dir", dir, "--port", "-1"},
        {"backend", "serve", "--dir", dir, "--fail-rate", "1.5"},
        {"backend", "serve", "--dir", dir, "--fail-rate", "nan"},
        {"backend", "serve", "--dir", dir, "--slow", "-1"},
        {"backend", "serve", "--dir", dir, "--status", "99"},
        {"backend", "serve", "--dir", dir, "--status", "600"},
        {"backend", "serve", "--dir", dir, "--seed", "x"},
        {"backend", "events"},
    };
    for (const auto& args : usage) {
        const ToolRun run = RunWith(args);
        EXPECT_EQ(run.status, 2) << args.back() << ": " << run.err;
    }
    for (const char* command : {"serve", "events"}) {
        const ToolRun run = RunWith({"backend", command, "--dir", dir + "/not-there"});
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_THAT(run.err, HasSubstr("not-there: no such folder")) << command;
    }
    const ToolRun help = RunWith({"backend", "serve", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_THAT(help.out, HasSubstr("no authentication"));
}

TEST(BackendCommands, ServeOnAPortInUseFailsWithTheReason) {
    const rr::test::TempFolder folder("backend-in-use");
    backend::BackendOptions options;
    options.dir = folder.path();
    // This server lives to the end of the test, so its port is still taken when the command asks
    // for the same one.
    backend::BackendServer first(options);
    first.Start();
    const ToolRun run =
        RunWith({"backend", "serve", "--dir", folder.path().string(), "--port", std::to_string(first.port())});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("Address already in use"));
}

// The program as a shell runs it: it says where it listens, takes a batch, and ends cleanly on
// SIGTERM with the batch in its table.
TEST(BackendServeProgram, ListensTakesEventsAndExitsCleanlyOnSigterm) {
    const rr::test::TempFolder folder("backend-serve");
    // Port 0 lets the system pick a free port, so tests running side by side cannot collide. The
    // real number is known only from the line the program prints.
    rr::test::BackgroundProgram serve(kTool, {"backend", "serve", "--dir", folder.path().string(), "--port", "0"},
                                      folder.path());
    // Waits for the line's end, not just its start, so the port below cannot be read half written.
    ASSERT_TRUE(serve.WaitForOutput("\n")) << serve.err();
    const std::string line = serve.out();
    ASSERT_THAT(line, StartsWith("listening on http://127.0.0.1:"));
    // The last colon is the one before the port, as the address has another after http. stoi stops
    // at the newline.
    const int port = std::stoi(line.substr(line.rfind(':') + 1));

    httplib::Client client("127.0.0.1", port);
    const auto answer = client.Post("/events", BatchJson({"p1", "p2"}), "application/json");
    // The answer is empty if the request itself failed, so this must pass before the status is
    // read.
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);

    serve.Signal(SIGTERM);
    EXPECT_EQ(serve.Wait(), 0) << serve.err();
    EXPECT_THAT(serve.err(), ::testing::Not(HasSubstr("warning")));
    EXPECT_THAT(serve.err(), HasSubstr("POST /events 200"));
    // Read only after the program has ended, so the rows are what it left on disk.
    const auto rows = backend::EventTable(folder.path()).ListSince(0, 10);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].event.id, "p1");
    EXPECT_EQ(rows[1].event.id, "p2");
}

// 192.0.2.1 is a documentation address, on no machine: the warning comes, then the bind fails,
// and nothing is ever open to the network.
TEST(BackendCommands, ServeWarnsWhenTheAddressIsNotLoopback) {
    const rr::test::TempFolder folder("backend-any");
    const ToolRun run = RunWith({"backend", "serve", "--dir", folder.path().string(), "--host", "192.0.2.1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("warning: 192.0.2.1 is not a loopback address"));
    EXPECT_THAT(run.err, HasSubstr("cannot listen on 192.0.2.1:0"));
}

// The table stays open here while the other process reads the same folder, so this also covers a
// writer and a reader at work together.
TEST(BackendEventsProgram, FollowPrintsEventsAsTheyArriveUntilSigint) {
    const rr::test::TempFolder folder("backend-follow");
    backend::EventTable table(folder.path());
    const std::vector<backend::Event> before{{"a", "engine", "first", "2026-12-26T10:00:00Z", std::nullopt}};
    table.Insert(before, "2026-12-26T11:00:00.000Z");
    rr::test::BackgroundProgram follow(kTool, {"backend", "events", "--dir", folder.path().string(), "--follow"},
                                       folder.path());
    // The first event must be printed before the second is inserted. Otherwise the second could be
    // part of the opening list, and the test would pass without following anything.
    ASSERT_TRUE(follow.WaitForOutput("\tfirst\t")) << follow.err();
    const std::vector<backend::Event> after{{"b", "engine", "second", "2026-12-26T10:00:01Z", R"({"n":1})"}};
    table.Insert(after, "2026-12-26T11:00:01.000Z");
    ASSERT_TRUE(follow.WaitForOutput("\tsecond\t{\"n\":1}\n")) << follow.err();
    // An interrupt is the normal way to end --follow, so the status is 0.
    follow.Signal(SIGINT);
    EXPECT_EQ(follow.Wait(), 0) << follow.err();
    // The whole output is compared, so an event printed twice by a later look at the table would
    // fail here.
    EXPECT_EQ(follow.out(),
              "2026-12-26T11:00:00.000Z\tengine\tfirst\tnull\n2026-12-26T11:00:01.000Z\tengine\tsecond\t{\"n\":1}\n");
}

}  // namespace
}  // namespace rr::tool
