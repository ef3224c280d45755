// The log: captured lines and the console form.

#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(LogCaptureTest, CollectsLinesWithTheirLevelsWhileItLives) {
    // Captures nest: a line logged while both live goes to both.
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("starting");
        Log::Warning("low memory");
        Log::Error("file missing");
        const auto lines = inner.lines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].level, LogLevel::Info);
        EXPECT_EQ(lines[1].level, LogLevel::Warning);
        EXPECT_EQ(lines[2].level, LogLevel::Error);
        EXPECT_THAT(inner.texts(LogLevel::Error), ElementsAre("file missing"));
        // Lines are counted, not occurrences: "low memory" has two m's and "file missing" one, yet
        // the count is 2.
        EXPECT_EQ(inner.count("m"), 2);
        inner.clear();
        EXPECT_TRUE(inner.lines().empty());
    }
    Log::Info("after");
    // Three lines from the inner scope plus "after" make four, so clearing the inner capture left
    // the outer one untouched.
    EXPECT_EQ(outer.lines().size(), 4u);
    EXPECT_EQ(engine::ToString(LogLevel::Warning), "warning");
}

TEST(LogConsole, LineFormWithAndWithoutColour) {
    EXPECT_EQ(Log::FormatConsoleLine(LogLevel::Error, "broken", false), "[error] broken\n");
    // The console pads the level to five characters so that texts line up, while ToString gives
    // the full "warning".
    EXPECT_EQ(Log::FormatConsoleLine(LogLevel::Warning, "odd", false), "[warn ] odd\n");
    EXPECT_EQ(Log::FormatConsoleLine(LogLevel::Info, "fine", false), "[info ] fine\n");
    // The colour is reset before the newline, so it does not run on into the next line.
    EXPECT_EQ(Log::FormatConsoleLine(LogLevel::Error, "broken", true), "\x1b[31m[error] broken\x1b[0m\n");
    EXPECT_EQ(Log::FormatConsoleLine(LogLevel::Warning, "odd", true), "\x1b[33m[warn ] odd\x1b[0m\n");
}

// Points standard error at `fd` while it lives.
class StderrRedirect {
public:
    explicit StderrRedirect(int fd) : saved_(dup(STDERR_FILENO)) {
        // Text still buffered belongs to the old target and must go out before the descriptor is
        // switched.
        std::fflush(stderr);
        dup2(fd, STDERR_FILENO);
    }
    ~StderrRedirect() {
        // Flushed first, so that what was written during the redirect still reaches `fd` and not
        // the restored target.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }

private:
    // A duplicate of the original descriptor, owned here: the destructor puts it back and then
    // closes it.
    int saved_;
};

// Reads until end of file or an error. A pipe reports its end only once every write end is closed,
// so callers close theirs first or this would block.
std::string ReadAll(int fd) {
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    return out;
}

TEST(LogConsole, ColoursOnlyOnATerminal) {
    // A pipe is not a terminal: plain text.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    {
        StderrRedirect redirect(pipeFds[1]);
        Log::Error("to a pipe");
    }
    // The redirect has already given up its copy of the write end, so closing this one lets
    // ReadAll finish.
    close(pipeFds[1]);
    const std::string piped = ReadAll(pipeFds[0]);
    close(pipeFds[0]);
    EXPECT_EQ(piped, "[error] to a pipe\n");

    // A pseudo-terminal is one: coloured.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) GTEST_SKIP() << "no pseudo-terminals here";
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    {
        StderrRedirect redirect(slave);
        Log::Error("to a terminal");
    }
    char buffer[256];
    // One read and no loop: the other side is still open, so a further read would wait for more
    // output.
    const ssize_t n = read(master, buffer, sizeof buffer);
    close(slave);
    close(master);
    ASSERT_GT(n, 0);
    const std::string shown(buffer, static_cast<std::size_t>(n));
    // A substring is enough here, because a terminal usually turns the newline into a carriage
    // return and newline.
    EXPECT_THAT(shown, HasSubstr("\x1b[31m[error] to a terminal\x1b[0m"));
}

TEST(LogConsole, QuietCaptureKeepsLinesOffTheConsole) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    {
        StderrRedirect redirect(pipeFds[1]);
        {
            // This scope ends inside the redirect's, so the later "heard" is logged with no
            // capture but still goes to the pipe.
            LogCapture quiet;
            Log::Error("hushed");
            EXPECT_EQ(quiet.count("hushed"), 1);
        }
        Log::Info("heard");
    }
    close(pipeFds[1]);
    const std::string out = ReadAll(pipeFds[0]);
    close(pipeFds[0]);
    EXPECT_THAT(out, Not(HasSubstr("hushed")));
    // Shows that the pipe was really connected, without which the missing "hushed" would prove
    // nothing.
    EXPECT_THAT(out, HasSubstr("heard"));
}

}  // namespace
