#pragma once
// TextSongDataReader: reads the tab-separated song text.
//
// - Lines end at a line feed; a carriage return is kept (it ends up in the last column's text).
// - The first line is a header and is not looked at; every further line is one note.
// - Columns 0 to 32 are read, column 1 and any column past 32 are ignored.
// - Texts are taken as they stand; numbers are plain decimals with a full stop, whatever the
//   process locale, with surrounding blanks and a leading sign allowed.
// - The three trigger-zone durations (columns 14 to 16) are 0 to kMaxZoneSeconds.
// A bad line raises SongFormatError naming the line and column; nothing is returned then.
// Stateless: one reader may serve any number of reads.

#include "game/song/ISongDataReader.h"

namespace rr {

class TextSongDataReader : public ISongDataReader {
public:
    /// The notes of `text`, in file order, linked.
    NoteList Read(std::string_view text) override;

    /// Columns a note line needs.
    static constexpr int kColumnCount = 33;
    /// The longest trigger zone, song seconds: far beyond any level's (a tenth of a second), short
    /// of zones that swallow the track ahead.
    static constexpr float kMaxZoneSeconds = 10.0f;
};

}  // namespace rr
