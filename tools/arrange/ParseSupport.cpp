/*
 * Cuts source text into the pieces a parser works on: numbered lines, words, bar cells and
 * integers. SplitLines comes first, removing comments and outer blanks, and the other functions
 * work on pieces of a line. Trim, Words, FirstWord and BarCells return views into the caller's
 * text, which must outlive them.
 */
#include "tools/arrange/ParseSupport.h"

#include <charconv>

namespace rr::arrange::detail {
namespace {

// Counting '\r' as blank makes Trim drop it from lines that end in "\r\n".
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A comment starts at a '#' that opens the line or follows a blank; "F#" and "C#m" are sharps.
std::string_view WithoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
    return line;
}

}  // namespace

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<SourceLine> SplitLines(std::string_view text) {
    std::vector<SourceLine> lines;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the numbers, from 1, agree with
        // the source.
        ++number;
        const std::string_view content = Trim(WithoutComment(raw));
        if (content.empty()) continue;
        // Indentation is read from the raw line because content has lost its leading blanks.
        // Content is not empty here, so raw has a first character.
        lines.push_back({number, IsBlank(raw.front()), content});
    }
    return lines;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::pair<std::string_view, std::string_view> FirstWord(std::string_view text) {
    text = Trim(text);
    std::size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    // Blank text gives two empty views; a single word gives an empty second one.
    return {text.substr(0, end), Trim(text.substr(end))};
}

std::optional<std::vector<std::string_view>> BarCells(std::string_view text) {
    text = Trim(text);
    if (text.empty() || text.front() != '|') return std::nullopt;
    text.remove_prefix(1);
    // Drops the closing bar so that it does not open one more cell: "| a | b |" gives "a" and "b".
    // The trim at the top means that text left here ends in a non-blank, so back() has something
    // to read.
    if (!text.empty() && Trim(text).back() == '|') {
        text = Trim(text);
        text.remove_suffix(1);
    }
    std::vector<std::string_view> cells;
    while (true) {
        const std::size_t bar = text.find('|');
        // Empty cells are kept, so "| a || b |" gives three and each cell keeps its position. A
        // lone "|" gives one empty cell.
        cells.push_back(Trim(text.substr(0, bar)));
        if (bar == std::string_view::npos) break;
        text = text.substr(bar + 1);
    }
    return cells;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t kMaxShown = 40;
    std::string out = "'";
    out += text.substr(0, kMaxShown);
    // The dots come on top of the 40 characters and appear only when something was cut.
    if (text.size() > kMaxShown) out += "...";
    return out + "'";
}

std::optional<int> ParseInt(std::string_view text, int low, int high) {
    // from_chars accepts a minus but no plus, so the plus of "+3" is removed first. A lone "+"
    // leaves empty text, which is refused below.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

}  // namespace rr::arrange::detail
