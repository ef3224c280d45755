/*
 * Runs the log file against real files in temporary folders. Lines are logged through the global
 * Log calls and never handed to the LogFile, so an open LogFile has to receive them by itself for
 * as long as it lives. A LogCapture beside it keeps the console quiet without keeping lines out of
 * the file. Files are read back after their LogFile is destroyed, and each new LogFile on the same
 * path counts as a further run that shifts the earlier files along.
 */
#include "engine/core/LogFile.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One run of a program: its log file opened, one line logged, closed again.
void OneRun(const fs::path& path, int keep, const std::string& line) {
    std::string error;
    LogFile file(path, keep, error);
    // A failed ASSERT returns from this helper only; the calling test goes on to its own checks.
    ASSERT_TRUE(error.empty()) << error;
    LogCapture quiet;  // keeps the line off the test's console
    Log::Info(line);
}

TEST(LogFile, EveryLineOpensWithItsLocalTimeInIso8601WithMilliseconds) {
    rr::test::TempFolder folder("log-file");
    const fs::path path = folder.path() / "game.log";
    {
        // The inner scope destroys the LogFile before ReadAll opens the same path, so the result
        // does not hang on when lines are flushed.
        std::string error;
        LogFile file(path, 3, error);
        LogCapture quiet;
        Log::Info("first");
        Log::Error("second\tline");
    }
    // The offset must be numeric with a colon, so a zone written as Z would not match.
    const std::regex line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d \[(info|error)\] .*)");
    std::istringstream in(ReadAll(path));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& l : lines) EXPECT_TRUE(std::regex_match(l, line)) << l;
    EXPECT_NE(lines[0].find("[info] first"), std::string::npos);
    EXPECT_NE(lines[1].find("[error] second\tline"), std::string::npos);
}

TEST(LogFile, TheTimeCarriesTheMillisecondsAndTheZonesOffset) {
    // 2001-09-09T01:46:40.042 UTC, shown in the local zone: the milliseconds are exact whatever
    // the zone, and the offset has its colon.
    const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'000'000'000'042));
    const std::string time = LogFile::FormatTime(when);
    // Only seconds and milliseconds are pinned, since an offset of whole minutes shifts the other
    // fields and leaves these alone.
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:40\.042[+-]\d\d:\d\d)"))) << time;
    EXPECT_EQ(LogFile::FormatLine(when, LogLevel::Warning, "w"), time + " [warning] w");
}

TEST(LogFile, KeepsTheLastRunsAndDropsTheOlderOnes) {
    rr::test::TempFolder folder("log-file");
    const fs::path path = folder.path() / "game.log";
    for (int run = 1; run <= 7; ++run) OneRun(path, 4, "run " + std::to_string(run));
    // This run's file and the three before it, newest first.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"game.log", "run 7"}, {"game.log.1", "run 6"}, {"game.log.2", "run 5"}, {"game.log.3", "run 4"}};
    for (const auto& [name, run] : expected) {
        const std::string text = ReadAll(folder.path() / name);
        EXPECT_NE(text.find(run + "\n"), std::string::npos) << name << ": " << text;
        // A single newline shows that the run began a fresh file and did not append to the last
        // one's.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << name << " holds one run";
    }
    EXPECT_FALSE(fs::exists(folder.path() / "game.log.4"));

    // Fewer kept than before: the files beyond go too.
    OneRun(path, 2, "run 8");
    EXPECT_TRUE(fs::exists(folder.path() / "game.log.1"));
    EXPECT_FALSE(fs::exists(folder.path() / "game.log.2"));
    EXPECT_FALSE(fs::exists(folder.path() / "game.log.3"));
    EXPECT_NE(ReadAll(folder.path() / "game.log.1").find("run 7"), std::string::npos);
}

TEST(LogFile, AFolderThatCannotBeWrittenIsAnErrorNotACrash) {
    rr::test::TempFolder folder("log-file");
    std::string error;
    // Nothing creates the "missing" folder, so opening fails; the failure is told through `error`
    // and open().
    LogFile file(folder.path() / "missing" / "game.log", 3, error);
    EXPECT_FALSE(file.open());
    EXPECT_NE(error.find("cannot write the log file"), std::string::npos) << error;
    LogCapture quiet;
    Log::Info("goes nowhere, harmlessly");
}

}  // namespace
}  // namespace engine
