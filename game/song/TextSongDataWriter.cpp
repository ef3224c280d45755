#include "game/song/TextSongDataWriter.h"

namespace rr {

bool TextSongDataWriter::WriteSong(const NoteList& /*notes*/, std::string_view /*resourcePath*/) { return false; }

}  // namespace rr
