#pragma once
// The engine's log: info, warning and error lines.
//
// Lines go to standard error (coloured when it is a terminal) and to every added sink, so tests can
// read what was logged. Safe to call from any thread; sinks run under the log's lock.
// Does not: format, filter by area or write files.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    using SinkId = int;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    /// Adds a receiver of every line; returns an id for RemoveSink.
    static SinkId AddSink(Sink sink);
    static void RemoveSink(SinkId id);
    /// Turns the standard-error output on or off (tests that expect errors keep the output quiet).
    /// Calls nest: each call to turn it off needs one to turn it on again.
    static void SetConsoleEnabled(bool enabled);
    /// The console form of a line, "[error] text", wrapped in a colour code when `colour` is set.
    static std::string FormatConsoleLine(LogLevel level, std::string_view message, bool colour);
};

/// Collects every line logged while it lives: tests check what was logged with it, tools count
/// the errors of a run.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    /// quiet: keep the lines off standard error while capturing.
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    /// Lines of one level, text only.
    std::vector<std::string> texts(LogLevel level) const;
    /// How many lines contain `part`.
    int count(std::string_view part) const;
    void clear();

private:
    struct State;
    std::shared_ptr<State> state_;
    Log::SinkId id_;
    bool quiet_;
};

}  // namespace engine
