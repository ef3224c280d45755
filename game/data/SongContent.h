#pragma once
// A song of the catalogue: its ID, the title shown in lists, and the asset name of its map setting.

#include "game/data/AContent.h"

namespace rr {

class SongContent : public AContent {
public:
    std::int32_t songID = 0;
    std::string title;            ///< shown in lists
    std::string author;           ///< not used by the game
    std::string assetbundlePath;  ///< logged only
    std::string assetName;        ///< the song's map setting in the map-setting database

    std::string GetContentID() const override { return "Song-" + std::to_string(songID); }
    std::string_view className() const override { return "SongContent"; }
    void WriteJson(nlohmann::json& out) const override;
    static SongContent FromJson(const nlohmann::json& in);
};

}  // namespace rr
