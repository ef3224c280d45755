#pragma once
// SongPlayData: one playable song — its catalogue entry and its map setting, looked up in the
// map-setting database by the song's assetName when the object is made (none when it has none).

#include "game/data/SongContent.h"
#include "game/gameplay/MapSetting.h"

#include <memory>

namespace rr {

struct SongPlayData {
    std::shared_ptr<const SongContent> songContent;
    std::shared_ptr<const MapSetting> songSetting;

    explicit SongPlayData(std::shared_ptr<const SongContent> songContent);
};

}  // namespace rr
