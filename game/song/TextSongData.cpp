#include "game/song/TextSongData.h"

namespace rr {

bool TextSongData::LoadSong(std::string_view text) {
    // Read the whole text first: a bad line throws before `notes` is touched.
    notes = reader.Read(text);
    return true;
}

}  // namespace rr
