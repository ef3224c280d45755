#pragma once
// TextSongDataWriter: the text form's writer. Writing song texts is not something the game does:
// it stores nothing and says so by returning false.

#include "game/song/ISongDataWriter.h"

namespace rr {

class TextSongDataWriter : public ISongDataWriter {
public:
    /// Writes nothing; false.
    bool WriteSong(const NoteList& notes, std::string_view resourcePath) override;
};

}  // namespace rr
