#pragma once
// Sprites by name for the renderer: a SpriteSource finds a sprite's picture (null when there is
// none), SpriteFolderSource reads them from PNG files, and SpriteCache asks a source once per name
// and keeps every answer (misses too) and every picture alive while it lives.
// Does not: load in the background or reload changed files.

#include "engine/assets/Sprite.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// The picture of a sprite name, or null when there is none. May log; must not throw.
using SpriteSource = std::function<std::shared_ptr<const Sprite>(const std::string& name)>;

/// Reads `<folder>/<name>.png` from the first folder that has it. A file that is not a good PNG is
/// logged as an error and reads as none; so does a name that is not a plain file name (a path
/// separator or "..", which would reach outside the folders).
SpriteSource SpriteFolderSource(std::vector<std::filesystem::path> folders);

class SpriteCache {
public:
    /// No source: every name is a miss. Names are asked for again from the new source.
    void SetSource(SpriteSource source);
    /// The picture for `name`: null for an empty name and for a name the source does not know
    /// (logged once as a warning). The pointer stays valid while the cache lives.
    const Sprite* Find(const std::string& name);
    /// Names asked for so far, hits and misses.
    std::size_t size() const { return sprites_.size(); }

private:
    SpriteSource source_;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites_;
    std::vector<std::shared_ptr<const Sprite>> retired_;  // from earlier sources
};

}  // namespace engine
