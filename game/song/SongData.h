#pragma once
// SongData: the scene's one holder of the song being played; everything in a level reads its
// `notes` by index. Found through the single-instance accessor (SongData::Instance()).
// Does not: keep any earlier song; a load replaces the list as a whole.

#include "game/core/SingletonMono.h"
#include "game/song/NoteList.h"

#include <string_view>

namespace rr {

class SongData : public SingletonMono<SongData> {
public:
    /// The song loaded last, in file order.
    NoteList notes;

    /// Parses a song and makes it `notes`. A malformed song raises its error and leaves `notes` as
    /// it was; true once the list is stored.
    virtual bool LoadSong(std::string_view text) = 0;

protected:
    SongData() = default;
    SongData(const SongData&) = default;
};

}  // namespace rr
