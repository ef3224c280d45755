#pragma once
// TextSongData: the SongData that reads the tab-separated song text.

#include "game/song/SongData.h"
#include "game/song/TextSongDataReader.h"

namespace rr {

class TextSongData : public SongData {
public:
    RR_COMPONENT(TextSongData)

public:

    TextSongDataReader reader;

    bool LoadSong(std::string_view text) override;
};

}  // namespace rr
