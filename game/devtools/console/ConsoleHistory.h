#pragma once
// ConsoleHistory: the command lines run in the developer console, walked with the up and down keys
// as a shell does: up goes to older lines, down back to newer ones and, past the newest, to what
// was being typed before the walk began. A line the same as the one before it is kept once; empty
// lines are not kept; beyond the limit the oldest go.
// Does not: store lines across runs.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace rr {

class ConsoleHistory {
public:
    explicit ConsoleHistory(std::size_t maxLines = 100) : maxLines_(maxLines == 0 ? 1 : maxLines) {}

    /// Keeps a line that was run and ends any walk.
    void Add(const std::string& line);
    /// The line before the one shown; `typing` is what the command line holds (kept when the walk
    /// starts). None when there is nothing older.
    std::optional<std::string> Up(const std::string& typing);
    /// The line after the one shown, or, past the newest, what was being typed. None when no walk
    /// is under way.
    std::optional<std::string> Down();

    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::size_t maxLines_;
    std::vector<std::string> lines_;
    std::optional<std::size_t> shown_;  // index into lines_ during a walk
    std::string typing_;
};

}  // namespace rr
