// The upload survives kills: a child process (this test binary again, running only the child test)
// stores events and uploads them to the back end until it is killed with SIGKILL at a random
// moment. After every kill the store opens as it is; after a last flush every event the child
// reported stored is in the back end's table once, nothing else is there, and the store is empty.

#include "engine/io/SqliteDb.h"
#include "game/services/analytics/EventStore.h"
#include "game/services/analytics/EventUploader.h"
#include "tests/game/services/analytics/AnalyticsTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tools/backend/BackendServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace rr {
namespace {

constexpr const char* kDirVar = "RR_UPLOAD_KILL_CHILD_DIR";
constexpr const char* kUrlVar = "RR_UPLOAD_KILL_CHILD_URL";
constexpr const char* kRunVar = "RR_UPLOAD_KILL_CHILD_RUN";

EventUploaderOptions ChildOptions() {
    EventUploaderOptions options;
    options.maxBatchEvents = 4;  // many small uploads, so kills land in the middle of some
    options.firstRetry = std::chrono::milliseconds(5);
    options.maxRetry = std::chrono::milliseconds(20);
    return options;
}

void Say(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(1, text.data(), text.size()) < 0) std::_Exit(3);
}

// The child: started by the kill test below with its folder and back end in the environment.
TEST(UploadKillChild, StoresAndUploadsUntilKilled) {
    const char* dir = std::getenv(kDirVar);
    if (!dir) GTEST_SKIP() << "the kill test's child process; it runs when the kill test starts it";
    EventStore store(dir);
    if (!store.persistent() || !store.setAsideFile().empty()) {
        Say("bad-open");
        return;
    }
    EventUploader uploader(store.file(), ChildOptions());
    store.SetOnStored([&uploader] { uploader.Wake(); });
    if (!uploader.Start(std::getenv(kUrlVar))) return Say("bad-start");
    const std::string run = std::getenv(kRunVar);
    for (int i = 0; i < 100000; ++i) {
        const std::string name = "kill_" + run + "_" + std::to_string(i);
        Say("try " + name);
        const std::optional<std::string> id = store.Add(AnalyticsLeg::Engine, name, AnalyticParams{{"i", std::int32_t{i}}});
        Say("ok " + id.value() + " " + name);  // committed: it must reach the back end
        // A game's pace, about: the upload keeps up, so kills land in the middle of uploads.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

struct ChildRun {
    std::vector<std::pair<std::string, std::string>> stored;  // (id, name) reported after commit
    std::string unconfirmed;  // the name it was storing when killed, if any
    std::string output;
};

// Starts the child, kills it `delay` after its first line (or after its start, when `early`).
ChildRun RunAndKill(const std::filesystem::path& dir, const std::string& url, int run, std::chrono::milliseconds delay, bool early) {
    const std::string filter = "--gtest_filter=UploadKillChild.StoresAndUploadsUntilKilled";
    std::vector<std::string> env{std::string(kDirVar) + "=" + dir.string(), std::string(kUrlVar) + "=" + url,
                                 std::string(kRunVar) + "=" + std::to_string(run)};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe";
    std::vector<char*> argv{self.data(), const_cast<char*>(filter.c_str()), nullptr};

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execve("/proc/self/exe", argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ChildRun result;
    auto deadline = std::chrono::steady_clock::now() + (early ? delay : std::chrono::seconds(10));
    bool started = early, killed = false;
    char buffer[4096];
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (!killed && now >= deadline) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
        pollfd p{out[0], POLLIN, 0};
        const int wait = killed ? 1000 : static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) + 1;
        if (::poll(&p, 1, wait) <= 0) continue;
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the child is gone
        result.output.append(buffer, static_cast<std::size_t>(n));
        if (!started && result.output.find("\ntry ") != std::string::npos) {
            started = true;
            deadline = std::chrono::steady_clock::now() + delay;
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Whole lines only: the kill may cut the last one short.
    std::istringstream lines(result.output.substr(0, result.output.rfind('\n') + 1));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string what, a, b;
        words >> what >> a >> b;
        if (what == "try") result.unconfirmed = a;
        if (what == "ok") {
            result.stored.emplace_back(a, b);
            result.unconfirmed.clear();
        }
    }
    return result;
}

TEST(UploadKillTest, EveryEventReportedStoredReachesTheBackEndExactlyOnce) {
    test::TempFolder storeDir("kill-store"), backendDir("kill-backend");
    backend::BackendOptions options;
    options.dir = backendDir.path();
    backend::BackendServer server(options);
    server.Start();

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::map<std::string, std::string> stored;  // id -> name
    std::set<std::string> unconfirmed;
    constexpr int kRuns = 100;
    for (int run = 0; run < kRuns; ++run) {
        const bool early = run % 10 == 0;  // some die while starting up
        const auto delay = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, early ? 30 : 120)(random));
        const ChildRun child = RunAndKill(storeDir.path(), server.url(), run, delay, early);
        ASSERT_EQ(child.output.find("bad-"), std::string::npos) << "run " << run << ":\n" << child.output;
        for (const auto& [id, name] : child.stored) EXPECT_TRUE(stored.emplace(id, name).second) << "an id made twice: " << id;
        if (!child.unconfirmed.empty()) unconfirmed.insert(child.unconfirmed);
        EventStore reopened(storeDir.path());  // after every kill the store opens as it is
        ASSERT_TRUE(reopened.persistent()) << "run " << run;
        ASSERT_TRUE(reopened.setAsideFile().empty()) << "run " << run;
    }
    ASSERT_GT(stored.size(), static_cast<std::size_t>(kRuns));  // the children did store and get killed mid-way

    {
        EventStore store(storeDir.path());
        EventUploader flush(store.file(), ChildOptions());
        ASSERT_TRUE(flush.Start(server.url()));
        ASSERT_TRUE(test::Eventually([&] { return test::CountIn(storeDir.path()) == 0; }, std::chrono::seconds(60)));
    }
    server.Stop();

    engine::SqliteDb table(backendDir.path() / "events.sqlite");
    engine::SqliteDb::Statement rows = table.Prepare("SELECT id, name FROM events");
    std::map<std::string, std::string> uploaded;
    while (rows.Step()) EXPECT_TRUE(uploaded.emplace(rows.Text(0), rows.Text(1)).second) << rows.Text(0);
    for (const auto& [id, name] : stored) {
        const auto it = uploaded.find(id);
        ASSERT_NE(it, uploaded.end()) << "stored but never uploaded: " << name;
        EXPECT_EQ(it->second, name);
    }
    for (const auto& [id, name] : uploaded)
        if (!stored.count(id)) {
            EXPECT_TRUE(unconfirmed.count(name)) << "uploaded but never stored: " << name;
        }
    EXPECT_LE(uploaded.size(), stored.size() + unconfirmed.size());
    EXPECT_EQ(test::CountIn(storeDir.path()), 0);
}

}  // namespace
}  // namespace rr
