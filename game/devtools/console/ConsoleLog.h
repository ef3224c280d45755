#pragma once
// ConsoleLog: what the developer console shows: every engine log line since it was made (through a
// log sink, from any thread) and the console's own lines (the commands typed, their answers), kept
// up to a limit (the oldest go first), cut into rows of at most a row width (at
// a space where one fits), and paged: the page
// shows the newest rows until paged up; while paged up, new rows do not move the page.
// Does not: draw, or write lines to the log itself.

#include "engine/core/Log.h"

#include <cstddef>
#include <deque>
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

    const std::size_t rowWidth_;
    const std::size_t maxRows_;
    mutable std::mutex mutex_;
    std::deque<std::string> rows_;
    std::size_t below_ = 0;
    engine::Log::SinkId sink_ = -1;
};

}  // namespace rr
