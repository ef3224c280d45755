#pragma once
// SongWriter: a scene component that would save the song of a SongData. No kind of it exists; the
// game does not write songs.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/song/SongData.h"

namespace rr {

class SongWriter : public engine::Component {
public:
    engine::Ref<SongData> data;
    virtual void SaveSong() = 0;

protected:
    SongWriter() = default;
    SongWriter(const SongWriter&) = default;
};

}  // namespace rr
