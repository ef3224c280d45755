#pragma once
// Text helpers the arrangement parser's files share: words, bar lists, quoting and failing with
// the place.

#include "tools/arrange/ArrangeError.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr::arrange::detail {

/// One line of the source without its comment and outer blanks.
struct SourceLine {
    int number = 0;         ///< from 1
    bool indented = false;  ///< started with a blank: it belongs to the block above
    std::string_view text;
};

std::vector<SourceLine> SplitLines(std::string_view text);
std::string_view Trim(std::string_view text);
std::vector<std::string_view> Words(std::string_view text);
/// The first word and the trimmed rest.
std::pair<std::string_view, std::string_view> FirstWord(std::string_view text);
/// The cells of "| a b | c |" (the last '|' optional); nothing when `text` does not start with '|'.
/// An empty cell is kept so the caller can say which bar is empty.
std::optional<std::vector<std::string_view>> BarCells(std::string_view text);
/// A text as a message shows it: in single quotes, cut when long.
std::string Quoted(std::string_view text);
/// Whole number in [low, high], with an optional sign.
std::optional<int> ParseInt(std::string_view text, int low, int high);

}  // namespace rr::arrange::detail
