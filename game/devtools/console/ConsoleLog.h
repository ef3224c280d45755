#pragma once
// ConsoleLog: what the developer console shows: every engine log line since it was made (through a
// log sink, from any thread) and the console's own lines (the commands typed, their answers), kept
// up to a limit (the oldest go first), cut into rows of at most a row width (at
// a space where one fits), and paged: the page
// shows the newest rows until paged up; while paged up, new rows do not move the page.
// Does not: draw, or write lines to the log itself.

#include "engine/core/Log.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class ConsoleLog {
public:
    static constexpr std::size_t kDefaultMaxRows = 2000;

    /// `rowWidth`: characters a row holds (a longer line goes on over several rows).
    explicit ConsoleLog(std::size_t rowWidth = 60, std::size_t maxRows = kDefaultMaxRows, bool captureLog = true);
    ~ConsoleLog();
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

    /// Adds a line (several when it holds '\n').
    void Add(std::string_view line);

    /// The rows of the page of `pageRows` rows, oldest first; fewer while there are fewer rows.
    std::vector<std::string> Page(std::size_t pageRows) const;
    /// A page further back or forward; the page stops at the oldest and the newest rows.
    void PageUp(std::size_t pageRows);
    void PageDown(std::size_t pageRows);
    /// Back to the newest rows.
    void ToNewest();
    /// Rows between the page's last row and the newest one (0: the page follows new rows).
    std::size_t rowsBelow() const;
    std::size_t rowCount() const;

private:
    void AddLocked(std::string_view line);
    void PushRow(std::string_view row);
    std::string_view Row(std::size_t index) const;  // 0: the oldest row

    const std::size_t rowWidth_;
    const std::size_t maxRows_;
    const std::size_t rowBytes_;  // room a row has in the store: rowWidth_ characters of UTF-8
    mutable std::mutex mutex_;
    // The rows in a ring of fixed-size slots made with the log, so that logging in play makes
    // nothing on the heap; the oldest row is at slot first_.
    std::vector<char> text_;
    std::vector<std::size_t> lengths_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
    std::string line_;  // a captured line with its level, made again for each line
    std::size_t below_ = 0;
    engine::Log::SinkId sink_ = -1;
};

}  // namespace rr
