#pragma once
// MapSettingDatabase: every song's map setting by asset name, from "songs/songsettings". The
// archive holds each map setting as JSON beside the songs' audio and note texts, which the map
// settings name; their animation chains name clips of the AnimationDatabase, so the map settings
// are made once that database has loaded. A map setting that cannot be made, or that lacks its
// music or a song text that reads, is an error line naming its file and member and is left out;
// the songs that need it have no map setting.

#include "game/data/ResourceDatabase.h"
#include "game/gameplay/MapSetting.h"

#include <memory>

namespace rr {

class MapSettingDatabase : public ResourceDatabase<MapSetting> {
    RR_COMPONENT(MapSettingDatabase)

public:
    std::vector<std::string> ResourcePaths() const override { return {"songs/songsettings"}; }
    engine::Routine LoadResources(OnCompleted onCompleted) override;
};

}  // namespace rr
