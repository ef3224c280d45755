#pragma once
// TrackRig: the track on its own, headless, for the developer tools and benchmarks: the track's
// templates and the runner's clips loaded from the engine's streaming-assets folder, a song, its
// map setting and a theme, and a track generator set up the way the level's composer sets it up
// (pools made, trigger templates given). Building and driving the track is left to the caller.
//
// Map settings come from their JSON files; their audio and song-text references are ignored (the
// caller gives the song text). Themes come from AssetBundle/Android/themes/<name>.json.

#include "engine/core/Engine.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/ThemeSetting.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace rr {

class AnimationDatabase;
class MapGenerator;
class ObjectTemplateDatabase;
class SongData;

class TrackRig {
public:
    /// Registers the track's components and loads the template and clip archives, running frames of
    /// `engine` (at most `maxFrames`). Throws std::runtime_error when an archive cannot be loaded.
    explicit TrackRig(engine::Engine& engine, int maxFrames = 600);
    TrackRig(const TrackRig&) = delete;
    TrackRig& operator=(const TrackRig&) = delete;

    /// A map setting from its JSON file (DataAssetError for a bad one).
    MapSetting LoadMapSetting(const std::filesystem::path& file) const;
    /// The theme of that name (std::runtime_error when there is none, DataAssetError for a bad one).
    ThemeSetting LoadTheme(const std::string& name) const;

    /// Loads the song (its error propagates), makes the generator with the setting, theme and end
    /// padding, and calls SetupPool. The rig keeps the setting and theme the generator points at.
    MapGenerator& Build(std::string_view songText, MapSetting setting, ThemeSetting theme, float endTimePadding);

    ObjectTemplateDatabase& templates() const { return *templates_; }
    SongData& song() const { return *song_; }
    MapGenerator& generator() const { return *generator_; }
    const MapSetting& setting() const { return *setting_; }

private:
    engine::Engine& engine_;
    ObjectTemplateDatabase* templates_ = nullptr;
    AnimationDatabase* animations_ = nullptr;
    SongData* song_ = nullptr;
    MapGenerator* generator_ = nullptr;
    std::unique_ptr<MapSetting> setting_;
    std::unique_ptr<ThemeSetting> theme_;
};

}  // namespace rr
