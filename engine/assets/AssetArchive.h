#pragma once
// AssetArchive: one archive of shipped assets, a folder
// <streaming assets>/AssetBundle/Android/<archive path>/ whose files are its named assets.
//
// The kind of a file comes from the end of its name (letter case ignored); its asset name is the
// file name without that ending:
//   *.prefab.json        object template ("Tile.prefab.json" is the template "Tile")
//   *.anim.json          animation clip
//   *.png                sprite
//   *.ogg, *.wav         audio clip
//   *.json, *.txt        text asset (a byte-order mark at the start is dropped)
//   *.bytes              text asset, the bytes as they are
// Other files, files whose name starts with '.', and sub-folders (which may be archives of their
// own: "prefabs/mapelements" and "prefabs/mapelements/platform") are not assets of the archive.
// Entries are ordered by asset name, then by file name, so that two files of one name and kind
// (say "Hit.ogg" and "Hit.wav") always come in the same order.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AssetKind : std::uint8_t { ObjectTemplate, AnimationClip, Sprite, AudioClip, Text };

std::string_view ToString(AssetKind kind);

struct AssetEntry {
    std::string name;
    AssetKind kind;
    std::string fileName;  // within the archive's folder
};

/// The entry a file name makes under the rule above, or nullopt for a file that is no asset.
std::optional<AssetEntry> ClassifyAssetFile(std::string_view fileName);
/// A "*.bytes" file: a text asset whose bytes are kept exactly.
bool IsRawBytesFile(std::string_view fileName);

class AssetArchive {
public:
    AssetArchive(std::string path, std::filesystem::path folder, std::vector<AssetEntry> entries,
                 std::vector<std::string> ignoredFiles);

    /// The archive path it was loaded by ("prefabs/mapelements/platform").
    const std::string& path() const { return path_; }
    const std::filesystem::path& folder() const { return folder_; }
    /// Every asset, in the order above.
    const std::vector<AssetEntry>& entries() const { return entries_; }
    /// Files of the folder that are no asset (unknown endings, hidden files), for diagnostics.
    const std::vector<std::string>& ignoredFiles() const { return ignored_; }
    /// The names of the assets of one kind, in order.
    std::vector<std::string> names(AssetKind kind) const;
    std::size_t count(AssetKind kind) const;

    /// Reads the folder (on any thread). Throws AssetError for a missing or unreadable folder.
    static AssetArchive Read(std::string path, const std::filesystem::path& folder);

private:
    std::string path_;
    std::filesystem::path folder_;
    std::vector<AssetEntry> entries_;
    std::vector<std::string> ignored_;
};

/// Why an archive path cannot be used (empty, absolute, or with an empty, "." or ".." part, any of
/// which could name a folder outside the archives); empty when it is fine.
std::string CheckArchivePath(std::string_view path);

}  // namespace engine
