/*
 * Pins the log level that each numeric log type is written at, the silence while the switch is
 * off, and that no line is lost when several threads log at once. Each test creates its LogCapture
 * before it logs and then compares what was captured. The switch outlives a test, so the fixture
 * turns it on again when it is destroyed.
 */
#include "game/core/Development.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace rr {
namespace {

using engine::LogCapture;
using engine::LogLevel;

class DevelopmentTest : public ::testing::Test {
protected:
    ~DevelopmentTest() override { Development::SetActiveLog(true); }  // the switch is process-wide
};

TEST_F(DevelopmentTest, LevelsByLogType) {
    struct Case {
        int logType;
        std::optional<LogLevel> level;  // none: nothing written
    };
    // Types 0 and 4 both come out as errors and type 1 writes nothing. A number outside the known
    // types, here -1, is written as an error and not dropped.
    const Case cases[] = {
        {0, LogLevel::Error}, {1, std::nullopt}, {2, LogLevel::Warning},
        {3, LogLevel::Info},  {4, LogLevel::Error}, {-1, LogLevel::Error},
    };
    ASSERT_TRUE(Development::isActiveLog());  // on when the program starts
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logType);
        LogCapture log;
        Development::Log("line", static_cast<LogType>(c.logType));
        const auto lines = log.lines();
        if (!c.level) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, *c.level);
        EXPECT_EQ(lines[0].text, "line");
    }
}

TEST_F(DevelopmentTest, SwitchedOffWritesNothingEvenForErrors) {
    LogCapture log;
    Development::SetActiveLog(false);
    for (int type = 0; type <= 4; ++type) Development::Log("quiet", static_cast<LogType>(type));
    EXPECT_TRUE(log.lines().empty());

    Development::SetActiveLog(true);
    // Without a type the line is written as Info.
    Development::Log("loud");
    EXPECT_EQ(log.texts(LogLevel::Info), std::vector<std::string>{"loud"});
}

TEST_F(DevelopmentTest, LogsFromSeveralThreadsWhileTheSwitchIsRead) {
    LogCapture log;
    constexpr int kThreads = 4;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < kLines; ++i) Development::Log("RemoteConfig line", LogType::Warning);
        });
    // Stores the value the switch already has, so no reader may see it off: the count below must
    // be exactly 4 * 200 = 800 lines.
    for (int i = 0; i < 1000; ++i) Development::SetActiveLog(true);  // writes racing the readers
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(log.count("RemoteConfig line"), kThreads * kLines);
}

}  // namespace
}  // namespace rr
