#pragma once
// Something that would store a song's notes. The game never writes songs; songs are made by the
// content tools.

#include "game/song/NoteList.h"

#include <string_view>

namespace rr {

class ISongDataWriter {
public:
    virtual ~ISongDataWriter() = default;
    /// True when the notes were stored.
    virtual bool WriteSong(const NoteList& notes, std::string_view songID) = 0;
};

}  // namespace rr
