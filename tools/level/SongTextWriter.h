#pragma once
// SongTextWriter: notes to the tab-separated song text the game reads. A header line naming the
// columns, then one line of 33 columns per note, and no line break after the last line (the reader
// takes an empty last line for a short note line). Floats are written as the shortest plain
// decimal that reads back to the same float; names are written as they stand. Column 1, which the
// reader skips, is left empty.

#include "game/song/NoteData.h"

#include <span>
#include <stdexcept>
#include <string>

namespace rr::level {

/// A note the text cannot hold: a non-finite number, or a name with a tab or a line feed.
class SongTextWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The header line: the field name of each column.
std::string SongTextHeader();
/// The whole text; reading it back gives the same notes, links included.
std::string WriteSongText(std::span<const NoteData> notes);

}  // namespace rr::level
