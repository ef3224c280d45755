#pragma once
// AssetBundle: our asset-bundle file, a small archive of named files read whole into memory.
// Layout (integers little-endian):
//   "RRBUNDLE"  8 bytes, then u32 version (1) and u32 entry count (at most kMaxEntries)
//   per entry:  u16 name length, the name (UTF-8), u8 kind (0 texture as PNG, 1 JSON text),
//               u32 size, then that many bytes
//   nothing after the last entry.
// Names are 1 to 255 bytes of plain segments joined by '/' (no "", ".", "..", backslash or control
// character) and unique; the packer writes them in byte order, so one folder always packs to the
// same bytes. Read() refuses a truncated or malformed file with AssetBundleError naming the file
// and what is wrong; textures are decoded on first use (a bad PNG is refused then, and the packer
// refuses it before it is ever shipped).
// Does not: compress, hold other kinds (audio, templates), or read lazily from disk.

#include "engine/assets/Sprite.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class AssetBundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class BundleEntryKind : std::uint8_t { Texture = 0, Json = 1 };

struct BundleEntry {
    std::string name;
    BundleEntryKind kind = BundleEntryKind::Texture;
    std::string bytes;
};

class AssetBundle {
public:
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::uint32_t kMaxEntries = 4096;
    static constexpr std::size_t kMaxNameBytes = 255;

    /// Reads a bundle file's bytes; `source` (a path) names it in errors.
    static AssetBundle Read(std::string_view bytes, const std::string& source);
    /// The file of `entries`, in name order; AssetBundleError for a bad or repeated name.
    static std::string Write(std::vector<BundleEntry> entries);
    /// Whether `name` may name an entry.
    static bool IsValidName(std::string_view name);

    const std::string& source() const { return source_; }
    /// Entry names in order.
    std::vector<std::string> Names() const;
    const BundleEntry* Find(std::string_view name) const;

    /// The texture of that name, decoded once and kept until Unload(true); null (with an error
    /// logged) when there is none or it is not a good PNG.
    std::shared_ptr<const engine::Sprite> LoadTexture(const std::string& name);
    /// The text of a JSON entry; none when there is no such entry.
    std::optional<std::string> LoadText(std::string_view name) const;

    /// Drops the bundle's entries; with `unloadAllLoadedObjects` the decoded textures too (those
    /// already handed out live on with their holders).
    void Unload(bool unloadAllLoadedObjects);
    bool unloaded() const { return unloaded_; }
    /// Textures decoded so far and still kept.
    std::size_t loadedTextures() const { return textures_.size(); }

private:
    std::string source_;
    std::vector<BundleEntry> entries_;
    std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> textures_;
    bool unloaded_ = false;
};

}  // namespace rr
