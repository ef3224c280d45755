/*
 * Rotates numbered log files and then copies each log message into a fresh file. The constructor
 * rotates first, since opening truncates whatever still has the plain name, and registers a sink
 * only once the file is open. From then on the log calls back into the object with each message,
 * which is formatted and written as one line, until the destructor removes the sink.
 */
#include "engine/core/LogFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

std::filesystem::path Numbered(const std::filesystem::path& path, int n) {
    std::filesystem::path out = path;
    out += "." + std::to_string(n);
    return out;
}

}  // namespace

std::string RotateLogFiles(const std::filesystem::path& path, int keep) {
    // With keep 3, NAME.2 and up are removed until the first missing number, then NAME.1 becomes
    // NAME.2 and NAME becomes NAME.1. With keep 1 nothing is moved.
    keep = std::max(keep, 1);
    std::error_code ec;
    // What would land at <keep> or beyond goes, and so do the files beyond (left by a larger keep).
    for (int n = std::max(keep - 1, 1); std::filesystem::exists(Numbered(path, n), ec); ++n)
        std::filesystem::remove(Numbered(path, n), ec);
    // The oldest first, so that nothing is overwritten before it has moved on.
    std::string error;
    for (int n = keep - 2; n >= 0; --n) {
        const std::filesystem::path from = n == 0 ? path : Numbered(path, n);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, Numbered(path, n + 1), ec);
        // Only the first failure is reported; the loop still tries the newer files.
        if (ec && error.empty()) error = fmt::format("cannot move {}: {}", from.string(), ec.message());
    }
    return error;
}

std::string LogFile::FormatTime(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    char zone[8];
    std::strftime(zone, sizeof zone, "%z", &local);  // +0100
    const std::string z(zone);
    // "+0100" becomes "+01:00"; text of another length, such as an empty one, passes unchanged.
    const std::string offset = z.size() == 5 ? z.substr(0, 3) + ":" + z.substr(3) : z;
    return fmt::format("{}.{:03}{}", date, ms < 0 ? ms + 1000 : ms, offset);
}

std::string LogFile::FormatLine(std::chrono::system_clock::time_point when, LogLevel level, std::string_view text) {
    return fmt::format("{} [{}] {}", FormatTime(when), ToString(level), text);
}

LogFile::LogFile(std::filesystem::path path, int keep, std::string& error) : path_(std::move(path)) {
    error = RotateLogFiles(path_, keep);
    file_.open(path_, std::ios::trunc);
    if (!file_) {
        // Replaces a rotation error, and sink_ stays 0.
        error = fmt::format("cannot write the log file {}: {}", path_.string(), std::strerror(errno));
        return;
    }
    sink_ = Log::AddSink([this](LogLevel level, std::string_view text) { Write(level, text); });
}

LogFile::~LogFile() {
    // The sink captures this, so it must go before the members do.
    if (sink_ != 0) Log::RemoveSink(sink_);
}

// Sinks run under the log's lock: one line at a time.
void LogFile::Write(LogLevel level, std::string_view text) {
    file_ << FormatLine(std::chrono::system_clock::now(), level, text) << '\n';
    if (level != LogLevel::Info) file_.flush();
}

}  // namespace engine
