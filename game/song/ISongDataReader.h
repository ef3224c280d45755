#pragma once
// Something that turns a song into its note list.

#include "game/song/NoteList.h"

#include <string_view>

namespace rr {

class ISongDataReader {
public:
    virtual ~ISongDataReader() = default;
    /// The notes of the song; a malformed song raises an error.
    virtual NoteList Read(std::string_view songID) = 0;
};

}  // namespace rr
