/*
 * Sends each log line to standard error and then to the registered sinks, all under one
 * process-wide lock. Info, Warning and Error funnel into Write, which frames the line for the
 * console only; sinks receive the bare level and text. LogCapture is built on the same public
 * calls: it registers a sink that stores lines and, when quiet, holds the console off until it is
 * destroyed.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {
namespace {

struct LogState {
    // Held while sinks run and not recursive, so a sink must not log, add or remove sinks, or
    // switch the console.
    std::mutex mutex;
    std::vector<std::pair<Log::SinkId, Log::Sink>> sinks;
    Log::SinkId nextId = 1;
    // The number of "off" calls still outstanding; the console writes only at 0.
    int consoleDisabled = 0;
};

LogState& State() {
    // Built on the first call, so logging works even from the constructors of other static
    // objects.
    static LogState state;
    return state;
}

// Asked at every line: standard error may be redirected while the program runs.
bool StderrIsTerminal() { return isatty(fileno(stderr)) != 0; }

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    // Reached only by a value cast from outside the enumeration.
    return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

namespace {
// What goes before and after a message on the console.
struct ConsoleFrame {
    std::string_view before;  // colour code and tag
    std::string_view after;   // colour reset and the line's end
};

// The views point at string literals, so they outlive the call. With colour, an error "x" becomes
// "\x1b[31m[error] x\x1b[0m\n"; without, "[error] x\n".
ConsoleFrame ConsoleFrameOf(LogLevel level, bool colour) {
    if (!colour)
        return {level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warn ] " : "[info ] ", "\n"};
    return {level == LogLevel::Error     ? "\x1b[31m[error] "
            : level == LogLevel::Warning ? "\x1b[33m[warn ] "
                                         : "\x1b[2m[info ] ",
            "\x1b[0m\n"};
}
}  // namespace

std::string Log::FormatConsoleLine(LogLevel level, std::string_view message, bool colour) {
    const ConsoleFrame frame = ConsoleFrameOf(level, colour);
    std::string line;
    line.reserve(frame.before.size() + message.size() + frame.after.size());
    line.append(frame.before).append(message).append(frame.after);
    return line;
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.consoleDisabled == 0) {
        // Written in pieces, so that a line logged in play makes nothing on the heap.
        const ConsoleFrame frame = ConsoleFrameOf(level, StderrIsTerminal());
        std::fwrite(frame.before.data(), 1, frame.before.size(), stderr);
        std::fwrite(message.data(), 1, message.size(), stderr);
        std::fwrite(frame.after.data(), 1, frame.after.size(), stderr);
        std::fflush(stderr);
    }
    // Sinks run in the order they were added, even while the console is off.
    for (auto& [id, sink] : s.sinks) sink(level, message);
}

Log::SinkId Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Log::RemoveSink(SinkId id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // An id that is unknown or already removed matches nothing and is ignored.
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleDisabled += enabled ? -1 : 1;
    // Off, off, on counts 1, 2, 1, so the console stays quiet. A surplus "on" would reach -1 and
    // cancel the next "off", hence the floor at 0.
    s.consoleDisabled = std::max(s.consoleDisabled, 0);
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture(bool quiet) : state_(std::make_shared<State>()), quiet_(quiet) {
    if (quiet_) Log::SetConsoleEnabled(false);
    // The sink shares ownership of the state and copies the text, since the view is only lent for
    // the call.
    id_ = Log::AddSink([s = state_](LogLevel level, std::string_view text) {
        std::lock_guard lock(s->mutex);
        s->lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Waits for the log's lock, so no line is being delivered once it returns. The console is then
    // released, balancing the constructor's call.
    Log::RemoveSink(id_);
    if (quiet_) Log::SetConsoleEnabled(true);
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(state_->mutex);
    // Returns a copy, so the caller can walk it while other threads go on logging.
    return state_->lines;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> out;
    for (const Line& line : state_->lines)
        if (line.level == level) out.push_back(line.text);
    return out;
}

int LogCapture::count(std::string_view part) const {
    std::lock_guard lock(state_->mutex);
    // Counts lines, not occurrences: "a a" counts once for "a". An empty `part` matches every
    // line.
    return static_cast<int>(std::count_if(state_->lines.begin(), state_->lines.end(),
                                          [part](const Line& l) { return l.text.find(part) != std::string::npos; }));
}

void LogCapture::clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace engine
