#pragma once
// Streaming-assets folders for tests: archives written file by file, and a complete set for the
// whole loading — the shipped JSON texts of assets/, every other archive the loaders read (empty
// unless a test fills it) and a small map setting for each song of the shipped song list, with a
// short clip and a one-note song text (the shipped map settings name audio and levels that the
// build makes, which tests do not wait for).

#include "tests/engine/audio/WavBytes.h"
#include "tests/support/SongText.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace rr::test {

/// Writes `bytes` as <root>/AssetBundle/Android/<archive>/<fileName>, making the folders.
inline void WriteAsset(const std::filesystem::path& root, std::string_view archive, std::string_view fileName,
                       std::string_view bytes) {
    const std::filesystem::path folder = root / "AssetBundle" / "Android" / std::filesystem::path(archive);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / std::filesystem::path(fileName), std::ios::binary) << bytes;
}

inline void MakeArchive(const std::filesystem::path& root, std::string_view archive) {
    std::filesystem::create_directories(root / "AssetBundle" / "Android" / std::filesystem::path(archive));
}

/// The shipped JSON texts (assets/AssetBundle/Android/jsonfiles/configs of the source tree).
inline std::filesystem::path ShippedConfigs() {
    return std::filesystem::path(RR_TEST_DATA_DIR) / ".." / ".." / "assets" / "AssetBundle" / "Android" / "jsonfiles" /
           "configs";
}

/// Everything the loading reads, under `root`.
inline void MakeLoadableAssets(const std::filesystem::path& root) {
    const std::filesystem::path configs = root / "AssetBundle" / "Android" / "jsonfiles" / "configs";
    std::filesystem::create_directories(configs);
    for (const auto& file : std::filesystem::directory_iterator(ShippedConfigs()))
        std::filesystem::copy_file(file.path(), configs / file.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    for (const char* archive : {"prefabs/mapelements/decorator", "prefabs/mapelements/helpers",
                                "prefabs/mapelements/musicnote", "prefabs/mapelements/platform", "prefabs/players",
                                "animations/dieanim", "animations/jumpanim", "animations/movement",
                                "animations/wallrunanim", "sprites/characteravatar"})
        MakeArchive(root, archive);
    // The screens are read as the game reads them, from the shipped files.
    const std::filesystem::path screens = root / "AssetBundle" / "Android" / "prefabs" / "screens";
    std::filesystem::create_directories(screens);
    std::filesystem::copy(ShippedConfigs() / ".." / ".." / "prefabs" / "screens", screens,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The shipped asset bundle, which the loading scene reads as the game starts.
    std::filesystem::create_directories(root / "AssetBundles");
    std::filesystem::copy_file(std::filesystem::path(RR_TEST_DATA_DIR) / ".." / ".." / "assets" / "AssetBundles" / "AssetBundles",
                               root / "AssetBundles" / "AssetBundles", std::filesystem::copy_options::overwrite_existing);
    // Each with a short silent clip and a one-note song text: a map setting without them is refused.
    const wav::Bytes clip =
        wav::Riff({wav::Chunk("fmt ", wav::Fmt(1, 1, 8000, 16)), wav::Chunk("data", wav::Le16s({0, 0, 0, 0}))});
    std::ifstream songList(ShippedConfigs() / "SongListJson.json");
    for (const auto& song : nlohmann::json::parse(songList)) {
        const std::string name = song.at("assetName").get<std::string>();
        WriteAsset(root, "songs/songsettings", name + "Music.wav", std::string(clip.begin(), clip.end()));
        WriteAsset(root, "songs/songsettings", name + "Level.txt", SongText({NoteLine(0, 0.5f)}));
        WriteAsset(root, "songs/songsettings", name + ".json",
                   R"({"music": ")" + name + R"(Music", "songData": ")" + name + R"(Level", "kLengthFactor": 12})");
    }
}

}  // namespace rr::test
