#pragma once
// Song texts for tests: a header and note lines of 33 tab-separated columns, each a plain default
// unless the test sets it.

#include <fmt/format.h>

#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rr::test {

/// One note line. `id` and `time` go to columns 0 and 2; `columns` overrides any column by index.
inline std::string NoteLine(int id, float time, std::map<int, std::string> columns = {}, int columnCount = 33) {
    std::vector<std::string> cells(static_cast<std::size_t>(columnCount), "1");
    const char* defaults[33] = {nullptr, "x", nullptr, "0", "0", "0", "0", "0", "0", "B", "Platform", "0",
                                "0", "Note", "0.1", "0.1", "0.1", "1", "Land", "1", "RunStart", "1", "RunLoop",
                                "1", "RunEnd", "1", "JumpOff", "1", "AirBegin", "1", "AirLoop", "1", "Die"};
    for (int c = 0; c < columnCount && c < 33; ++c)
        if (defaults[c]) cells[static_cast<std::size_t>(c)] = defaults[c];
    cells[0] = std::to_string(id);
    if (columnCount > 2) cells[2] = fmt::format("{}", time);  // locale-independent
    for (auto& [column, text] : columns)
        if (column < columnCount) cells[static_cast<std::size_t>(column)] = std::move(text);
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
    return line;
}

/// A header and the lines, joined by line feeds, with no line break at the end.
inline std::string SongText(std::initializer_list<std::string> lines, const std::string& header = "id\tname\ttime") {
    std::string text = header;
    for (const auto& line : lines) text += "\n" + line;
    return text;
}

}  // namespace rr::test
