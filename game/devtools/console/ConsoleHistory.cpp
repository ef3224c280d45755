/*
 * Steps an index, shown_, through the kept lines; while it is unset no walk is under way.
 */
#include "game/devtools/console/ConsoleHistory.h"

namespace rr {

void ConsoleHistory::Add(const std::string& line) {
    // Comes before the early returns, so a blank or repeated line ends the walk too.
    shown_.reset();
    if (line.find_first_not_of(" \t") == std::string::npos) return;
    if (!lines_.empty() && lines_.back() == line) return;
    lines_.push_back(line);
    if (lines_.size() > maxLines_) lines_.erase(lines_.begin());
}

std::optional<std::string> ConsoleHistory::Up(const std::string& typing) {
    if (lines_.empty()) return std::nullopt;
    if (!shown_) {
        typing_ = typing;
        shown_ = lines_.size() - 1;
    } else if (*shown_ == 0) {
        return std::nullopt;
    } else {
        --*shown_;
    }
    return lines_[*shown_];
}

std::optional<std::string> ConsoleHistory::Down() {
    if (!shown_) return std::nullopt;
    if (*shown_ + 1 < lines_.size()) return lines_[++*shown_];
    shown_.reset();
    return typing_;
}

}  // namespace rr
