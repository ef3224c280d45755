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

constexpr std::size_t kLineRoom = 512;  // a captured line's buffer; longer lines grow it once

}  // namespace

ConsoleLog::ConsoleLog(std::size_t rowWidth, std::size_t maxRows, bool captureLog)
    : rowWidth_(std::max<std::size_t>(rowWidth, 1)),
      maxRows_(std::max<std::size_t>(maxRows, 1)),
      rowBytes_(rowWidth_ * 4),
      text_(maxRows_ * rowBytes_),
      lengths_(maxRows_, 0) {
    line_.reserve(kLineRoom);
    if (captureLog)
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            const std::lock_guard lock(mutex_);
            if (level == engine::LogLevel::Info) {
                AddLocked(text);
                return;
            }
            line_.assign("[").append(engine::ToString(level)).append("] ").append(text);
            AddLocked(line_);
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
            PushRow(line.substr(0, bytes));
            line.remove_prefix(bytes + skip);
            ++added;
        } while (!line.empty());
        if (end == text.size()) break;
        text.remove_prefix(end + 1);
    }
    if (below_ > 0) below_ += added;  // a page paged up stays where it is
    below_ = std::min(below_, count_);
}

void ConsoleLog::PushRow(std::string_view row) {
    // A row of characters longer than UTF-8 allows (stray continuation bytes) is cut to its slot.
    row = row.substr(0, rowBytes_);
    std::size_t slot = first_ + count_;
    if (count_ == maxRows_) {
        slot = first_;  // full: the oldest row goes
        first_ = (first_ + 1) % maxRows_;
    } else {
        ++count_;
    }
    slot %= maxRows_;
    std::copy(row.begin(), row.end(), text_.begin() + static_cast<std::ptrdiff_t>(slot * rowBytes_));
    lengths_[slot] = row.size();
}

std::string_view ConsoleLog::Row(std::size_t index) const {
    const std::size_t slot = (first_ + index) % maxRows_;
    return {text_.data() + slot * rowBytes_, lengths_[slot]};
}

std::vector<std::string> ConsoleLog::Page(std::size_t pageRows) const {
    const std::lock_guard lock(mutex_);
    const std::size_t end = count_ - std::min(below_, count_);
    const std::size_t begin = end - std::min(end, pageRows);
    std::vector<std::string> page;
    page.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) page.emplace_back(Row(i));
    return page;
}

void ConsoleLog::PageUp(std::size_t pageRows) {
    const std::lock_guard lock(mutex_);
    // The oldest page is the last one up: its first row is the oldest row.
    const std::size_t most = count_ > pageRows ? count_ - pageRows : 0;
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
    return count_;
}

}  // namespace rr
