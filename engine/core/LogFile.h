#pragma once
// LogFile: the log written to a file, one line per message, each opening with its local time in
// ISO 8601 with milliseconds and the zone ("2025-03-01T14:05:09.123+01:00 [info] ..."). Opening it
// keeps the last runs' files: NAME becomes NAME.1, NAME.1 becomes NAME.2, ... and the oldest beyond
// `keep` goes. Warnings and errors are flushed at once, so what went wrong survives a crash.
// Does not: decide what reaches the console (the log and its caller do), or rotate while running.

#include "engine/core/Log.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace engine {

class LogFile {
public:
    /// Rotates the older files and starts `path` afresh; `error` says why when it cannot be written
    /// (the log then goes nowhere but the console). `keep`: how many files there are at most,
    /// this run's included (at least 1).
    LogFile(std::filesystem::path path, int keep, std::string& error);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool open() const { return file_.is_open(); }
    const std::filesystem::path& path() const { return path_; }

    /// The line as it is written, without its end: the time, the level and the text.
    static std::string FormatLine(std::chrono::system_clock::time_point when, LogLevel level, std::string_view text);
    /// "2025-03-01T14:05:09.123+01:00": local time, milliseconds, the zone's offset.
    static std::string FormatTime(std::chrono::system_clock::time_point when);

private:
    void Write(LogLevel level, std::string_view text);

    std::filesystem::path path_;
    std::ofstream file_;
    Log::SinkId sink_ = 0;
};

/// Moves NAME to NAME.1, NAME.1 to NAME.2, ..., dropping what would become NAME.<keep> and beyond.
/// Files that cannot be moved are left; an error says which.
std::string RotateLogFiles(const std::filesystem::path& path, int keep);

}  // namespace engine
