#pragma once
// MapSettingLoader: makes map settings and themes from their JSON assets.
//
// The JSON object has the record's members by name; a missing member keeps the record's default and
// an unknown one is ignored. Assets are referred to by name and found through AssetLookup: "music"
// (an audio clip), "songData" (a text asset), the animation chains and "idleAnim" (animation clips),
// the theme's "Decorators" and particles (object templates). A null or absent reference is none.
//   { "music": "song01", "songData": "song01", "kLengthFactor": 12,
//     "starPositions": [{"percent": 0.5}, {"percent": 1.0}], "winAnimChain": ["Win"] }
// A member of the wrong type, a number outside MapSettingLimits (not finite either), more than three
// stars or stars out of order, a name the lookup does not know, a theme without decoration tiles,
// text nested deeper than JSON assets go or that is not JSON raises DataAssetError naming the asset
// and the member. "music" and "songData" may be absent here (tools build tracks without audio);
// RequireLevelAssets is the check for a setting a level is played with.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/ThemeSetting.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rr {

class DataAssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Finds the assets a record names; each returns null for a name it does not know. An empty
/// function knows no names.
struct AssetLookup {
    std::function<std::shared_ptr<const engine::AudioClip>(const std::string&)> audioClip;
    std::function<std::shared_ptr<const engine::TextAsset>(const std::string&)> textAsset;
    std::function<std::shared_ptr<const engine::AnimationClip>(const std::string&)> animationClip;
    std::function<engine::Ref<engine::GameObject>(const std::string&)> objectTemplate;
};

class MapSettingLoader {
public:
    /// The largest map-setting or theme file read: they are a few hundred bytes, a megabyte is room
    /// for any.
    static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

    /// A map setting named `name` from its JSON text.
    static MapSetting LoadMapSetting(std::string_view jsonText, const std::string& name, const AssetLookup& assets);
    static MapSetting LoadMapSetting(const nlohmann::json& json, const std::string& name, const AssetLookup& assets);

    /// DataAssetError naming the member unless `setting` has its music and a song text that reads
    /// as at least one note.
    static void RequireLevelAssets(const MapSetting& setting);

    /// A theme named `name` from its JSON text.
    static ThemeSetting LoadThemeSetting(std::string_view jsonText, const std::string& name, const AssetLookup& assets);
    static ThemeSetting LoadThemeSetting(const nlohmann::json& json, const std::string& name, const AssetLookup& assets);
    /// The shipped theme `name`: AssetBundle/Android/themes/<name>.json under the streaming-assets
    /// folder. std::runtime_error when there is no such file; DataAssetError, naming the file, when
    /// it cannot be read or holds a bad theme.
    static ThemeSetting LoadShippedTheme(const std::filesystem::path& streamingAssets, const std::string& name,
                                         const AssetLookup& assets);
};

}  // namespace rr
