// Killing a process at random moments while it flushes its preferences over and over: after every
// kill the file holds a whole flushed state, the last one the process finished or the one it was
// in the middle of (when the kill came after the rename).
//
// The child numbers its states 1, 2, 3, ... (continuing from what the file holds), and reports
// through a pipe when it begins and when it has finished each flush, so the parent knows the last
// finished state and whether the kill came mid-flush.

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace {

using engine::PreferenceStore;

enum Message : std::int32_t { kBegin = 1, kDone = 2, kFailed = 3 };

struct Report {
    std::int32_t message;
    std::int32_t state;
};

// A value big enough that writing it takes a while, and tied to its state number.
std::string Payload(std::int32_t state) {
    return std::string(16 * 1024, static_cast<char>('a' + state % 26)) + "#" + std::to_string(state);
}

void Send(int fd, Message message, std::int32_t state) {
    const Report r{message, state};
    if (::write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(4);
}

[[noreturn]] void FlushForever(const std::filesystem::path& folder, int fd) {
    engine::Log::SetConsoleEnabled(false);
    PreferenceStore store(folder);
    for (std::int32_t state = store.GetInt("state", 0) + 1;; ++state) {
        store.SetInt("state", state);
        store.SetString("payload", Payload(state));
        store.SetFloat("half", static_cast<float>(state) * 0.5f);
        Send(fd, kBegin, state);
        if (!store.Flush()) {
            Send(fd, kFailed, state);
            ::_exit(1);
        }
        Send(fd, kDone, state);
    }
}

int MeasureFlushMicroseconds(const std::filesystem::path& folder) {
    PreferenceStore store(folder);
    constexpr int kFlushes = 5;
    const auto start = std::chrono::steady_clock::now();
    for (std::int32_t i = 1; i <= kFlushes; ++i) {
        store.SetString("payload", Payload(i));
        if (!store.Flush()) return 0;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() / kFlushes);
}

TEST(PreferenceCrashTest, AKillAtAnyMomentLeavesTheLastOrTheInFlightFlushedState) {
    constexpr int kKills = 200;
    constexpr std::uint32_t kSeed = 20240607;
    rr::test::TempFolder folder("prefs-crash");
    // Kills land anywhere within about two flushes (fsync makes one take milliseconds, depending on
    // the disk); capped so that a slow disk keeps the run to a few seconds.
    const int flushMicroseconds = MeasureFlushMicroseconds(folder.path() / "calibration");
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> delayMicroseconds(0, std::clamp(2 * flushMicroseconds, 1000, 8000));

    int foundLastDone = 0;     // the file held the last flush the child reported finished
    int foundInFlight = 0;     // it held the flush under way at the kill (renamed, not yet reported)
    int killsMidFlush = 0;     // the kill came between a flush's begin and done reports
    int killsBeforeFirstFlush = 0;
    std::set<std::int32_t> statesSeen;
    const auto start = std::chrono::steady_clock::now();

    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            FlushForever(folder.path(), fds[1]);
        }
        ::close(fds[1]);

        // Wait until the child is flushing, then let it run a random while.
        Report first{};
        ASSERT_EQ(::read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;

        std::int32_t lastBegun = first.state;
        std::int32_t lastDone = first.state - 1;  // the state the child found in the file
        for (Report r{}; ::read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);) {
            ASSERT_NE(r.message, kFailed) << "flush " << r.state << " failed";
            if (r.message == kBegin) lastBegun = r.state;
            if (r.message == kDone) lastDone = r.state;
        }
        ::close(fds[0]);
        if (lastBegun != lastDone) ++killsMidFlush;

        engine::LogCapture log;
        const PreferenceStore store(folder.path());
        ASSERT_TRUE(log.lines().empty()) << "kill " << kill << ": the file could not be read: " << log.lines()[0].text;
        const std::int32_t state = store.GetInt("state", 0);
        if (state == 0) {
            ASSERT_EQ(lastDone, 0) << "kill " << kill << ": a finished flush was lost";
            ++killsBeforeFirstFlush;
            continue;
        }
        // One whole state: every value from the same flush.
        ASSERT_EQ(store.GetString("payload"), Payload(state)) << "kill " << kill;
        ASSERT_EQ(store.GetFloat("half"), static_cast<float>(state) * 0.5f) << "kill " << kill;
        if (state == lastDone) {
            ++foundLastDone;
        } else {
            ASSERT_EQ(state, lastDone + 1) << "kill " << kill << ": the file holds neither the last finished flush ("
                                           << lastDone << ") nor the one under way";
            ASSERT_EQ(lastBegun, state);
            ++foundInFlight;
        }
        statesSeen.insert(state);
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "[ figures  ] %d kills (seed %u) in %.2f s, one flush taking %.2f ms; %zu distinct states seen, the last %d\n"
        "[ figures  ] file held the last finished flush %d times, the flush under way (renamed, not yet reported) %d "
        "times, nothing yet %d times\n"
        "[ figures  ] %d kills came mid-flush\n",
        kKills, kSeed, seconds, flushMicroseconds / 1000.0, statesSeen.size(), statesSeen.empty() ? 0 : *statesSeen.rbegin(), foundLastDone,
        foundInFlight, killsBeforeFirstFlush, killsMidFlush);
    EXPECT_EQ(foundLastDone + foundInFlight + killsBeforeFirstFlush, kKills);
    EXPECT_GT(killsMidFlush, 0) << "no kill came during a flush: the test did not test anything";
}

}  // namespace
