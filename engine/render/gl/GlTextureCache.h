#pragma once
// GlTextureCache: sprites on the GPU, keyed by the sprite's address (sprites are read-only once
// made). A sprite is uploaded once, its colours premultiplied by alpha and with mipmaps, and
// dropped when not drawn for kKeepFrames frames (so an address a later sprite reuses starts
// afresh, unless it comes within that time with the same size). Null means plain colour: a
// white texture.

#include "engine/render/gl/GlObjects.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Sprite;
}

namespace engine::gl {

class GlTextureCache {
public:
    static constexpr std::uint64_t kKeepFrames = 300;

    GlTextureCache();
    /// The texture of `sprite` (white for null, or for a sprite larger than the GL maximum, which is
    /// logged once). May change the texture bound to unit 0.
    GLuint Get(const Sprite* sprite, std::uint64_t frame);
    void DropUnused(std::uint64_t frame);
    std::size_t size() const { return textures_.size(); }

private:
    struct Entry {
        GlTexture texture;
        int width = 0;  // the sprite's size when uploaded
        int height = 0;
        bool uploaded = false;  // false: too large, drawn plain
        std::uint64_t lastUsedFrame = 0;
    };
    void Upload(const Sprite& sprite, Entry& entry);

    GlTexture white_;
    GLint maxSide_ = 0;
    std::unordered_map<const Sprite*, Entry> textures_;
    std::vector<std::uint8_t> staging_;
};

}  // namespace engine::gl
