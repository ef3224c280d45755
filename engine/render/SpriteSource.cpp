/*
 * Finds sprite pictures by name: the folder source reads and decodes PNG files, and the cache in
 * front of it remembers each answer. Failures end as a null picture and a log line, so callers of
 * Find need only handle null.
 */
#include "engine/render/SpriteSource.h"

#include "engine/core/Log.h"
#include "engine/io/FileBytes.h"

#include <exception>
#include <span>
#include <utility>

namespace engine {
namespace {

bool IsPlainFileName(const std::string& name) {
    // Separators and dot names could lead out of the folder, and a zero byte would cut the path
    // short in system calls.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

SpriteSource SpriteFolderSource(std::vector<std::filesystem::path> folders) {
    return [folders = std::move(folders)](const std::string& name) -> std::shared_ptr<const Sprite> {
        if (!IsPlainFileName(name)) {
            Log::Error("sprite '" + name + "': not a plain file name; not looked up");
            return nullptr;
        }
        for (const std::filesystem::path& folder : folders) {
            const std::filesystem::path file = folder / (name + ".png");
            std::error_code ec;
            // The error_code form does not throw on a file system error; such a folder counts as
            // not having the file.
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            try {
                const std::string bytes = ReadFileBytes(file, Sprite::kMaxFileBytes);
                return Sprite::DecodePng(name, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
            } catch (const FileReadError& e) {
                Log::Error("sprite '" + name + "': " + file.string() + ": " + e.what());
                // A file that exists but cannot be read ends the search, so later folders are not
                // tried.
                return nullptr;
            } catch (const std::exception& e) {
                Log::Error(std::string(e.what()) + " (" + file.string() + ")");
                return nullptr;
            }
        }
        return nullptr;
    };
}

void SpriteCache::SetSource(SpriteSource source) {
    source_ = std::move(source);
    // Pictures handed out before stay alive: a frame being drawn may still point at them.
    for (auto& [name, sprite] : sprites_)
        if (sprite) retired_.push_back(std::move(sprite));
    sprites_.clear();
}

const Sprite* SpriteCache::Find(const std::string& name) {
    if (name.empty()) return nullptr;
    // A stored null is a known miss and returns here, so the source is not asked and the warning
    // not logged again.
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second.get();
    std::shared_ptr<const Sprite> sprite;
    if (source_) {
        try {
            sprite = source_(name);
        } catch (const std::exception& e) {
            Log::Error("sprite '" + name + "': " + e.what());
        }
    }
    if (!sprite) Log::Warning("sprite '" + name + "' not found; what shows it is not drawn");
    // The pointer is to the picture, not the map's entry, so it survives the map growing.
    return sprites_.emplace(name, std::move(sprite)).first->second.get();
}

}  // namespace engine
