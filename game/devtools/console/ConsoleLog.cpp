#include "game/devtools/console/ConsoleLog.h"

#include <algorithm>

namespace rr {
namespace {

// Bytes of `text` that make at most `chars` characters, never ending inside a UTF-8 sequence.
std::size_t RowBytes(std::string_view text, std::size_t chars) {
    std::size_t bytes = 0;
    for (std::size_t n = 0; bytes < text.size() && n < chars; ++n) {
        ++bytes;
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
    }
    return bytes;
}

}  // namespace

ConsoleLog::ConsoleLog(std::size_t rowWidth, std::size_t maxRows, bool captureLog)
    : rowWidth_(std::max<std::size_t>(rowWidth, 1)), maxRows_(std::max<std::size_t>(maxRows, 1)) {
    if (captureLog)
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            const std::lock_guard lock(mutex_);
            AddLocked(level == engine::LogLevel::Info ? std::string(text)
                                                      : "[" + std::string(engine::ToString(level)) + "] " + std::string(text));
        });
}

ConsoleLog::~ConsoleLog() {
    if (sink_ >= 0) engine::Log::RemoveSink(sink_);
}

void ConsoleLog::Add(std::string_view line) {
    const std::lock_guard lock(mutex_);
    AddLocked(line);
}

void ConsoleLog::AddLocked(std::string_view text) {
    std::size_t added = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        do {
            std::size_t bytes = RowBytes(line, rowWidth_);
            std::size_t skip = 0;
            if (bytes < line.size()) {
                // Broken at the last space that fits, when there is one: words stay whole.
                const std::size_t space = line.substr(0, bytes + 1).rfind(' ');
                if (space != std::string_view::npos && space > 0) {
                    bytes = space;
                    skip = 1;
                }
            }
            rows_.emplace_back(line.substr(0, bytes));
            line.remove_prefix(bytes + skip);
            ++added;
        } while (!line.empty());
        if (end == text.size()) break;
        text.remove_prefix(end + 1);
    }
    if (below_ > 0) below_ += added;  // a page paged up stays where it is
    while (rows_.size() > maxRows_) rows_.pop_front();
    below_ = std::min(below_, rows_.size());
}

std::vector<std::string> ConsoleLog::Page(std::size_t pageRows) const {
    const std::lock_guard lock(mutex_);
    const std::size_t end = rows_.size() - std::min(below_, rows_.size());
    const std::size_t begin = end - std::min(end, pageRows);
    return {rows_.begin() + static_cast<std::ptrdiff_t>(begin), rows_.begin() + static_cast<std::ptrdiff_t>(end)};
}

void ConsoleLog::PageUp(std::size_t pageRows) {
    const std::lock_guard lock(mutex_);
    // The oldest page is the last one up: its first row is the oldest row.
    const std::size_t most = rows_.size() > pageRows ? rows_.size() - pageRows : 0;
    below_ = std::min(below_ + pageRows, most);
}

void ConsoleLog::PageDown(std::size_t pageRows) {
    const std::lock_guard lock(mutex_);
    below_ -= std::min(below_, pageRows);
}

void ConsoleLog::ToNewest() {
    const std::lock_guard lock(mutex_);
    below_ = 0;
}

std::size_t ConsoleLog::rowsBelow() const {
    const std::lock_guard lock(mutex_);
    return below_;
}

std::size_t ConsoleLog::rowCount() const {
    const std::lock_guard lock(mutex_);
    return rows_.size();
}

}  // namespace rr
