/*
 * Pairs a song with its map setting once, at construction, through the map-setting database.
 */
#include "game/data/SongPlayData.h"

#include "game/core/Print.h"
#include "game/core/SingletonMono.h"
#include "game/data/MapSettingDatabase.h"

#include <utility>

namespace rr {

SongPlayData::SongPlayData(std::shared_ptr<const SongContent> content) : songContent(std::move(content)) {
    // Reads the member because content has been moved from by now; the song must not be null.
    Print::LogColor("Loading Song Data at: " + songContent->assetbundlePath + " - " + songContent->assetName, "grey");
    if (const MapSettingDatabase* settings = SingletonMono<MapSettingDatabase>::Instance())
        songSetting = settings->GetResource(songContent->assetName);
}

}  // namespace rr
