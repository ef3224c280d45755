/*
 * Looks sprites up by address and uploads the missing ones, so a draw pass only has to ask for an
 * id to bind. Get inserts or renews the entry and stamps it with the frame; DropUnused later
 * compares that stamp to decide what to erase. Construction and uploads call GL, so both need a
 * current context, and both leave their texture bound on the active unit.
 */
#include "engine/render/gl/GlTextureCache.h"

#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"

namespace engine::gl {
namespace {

void SetSampling(bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlTextureCache::GlTextureCache() {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    SetSampling(false);
}

GLuint GlTextureCache::Get(const Sprite* sprite, std::uint64_t frame) {
    if (!sprite) return white_.id();
    auto found = textures_.find(sprite);
    if (found == textures_.end()) {
        found = textures_.try_emplace(sprite).first;
        Upload(*sprite, found->second);
    } else if (found->second.width != sprite->width() || found->second.height != sprite->height()) {
        Upload(*sprite, found->second);  // another sprite at the address of one gone
    }
    // An entry refused for its size still stores that size, so the next Get matches it and returns
    // white without logging again.
    Entry& entry = found->second;
    entry.lastUsedFrame = frame;
    return entry.uploaded ? entry.texture.id() : white_.id();
}

void GlTextureCache::DropUnused(std::uint64_t frame) {
    // The counter is unsigned: at frame 100 the subtraction below would wrap to a huge number and
    // erase every entry.
    if (frame < kKeepFrames) return;
    std::erase_if(textures_, [frame](const auto& item) { return item.second.lastUsedFrame < frame - kKeepFrames; });
}

void GlTextureCache::Upload(const Sprite& sprite, Entry& entry) {
    entry.width = sprite.width();
    entry.height = sprite.height();
    entry.uploaded = false;
    if (sprite.width() > maxSide_ || sprite.height() > maxSide_) {
        Log::Error("OpenGL backend: sprite '" + sprite.name() + "' (" + std::to_string(sprite.width()) + " x " +
                   std::to_string(sprite.height()) + ") is larger than the largest texture, " +
                   std::to_string(maxSide_) + " a side; drawn plain");
        return;
    }
    // Premultiplied, so that filtering never bleeds the colour of transparent pixels into edges.
    const auto pixels = sprite.pixels();
    staging_.resize(pixels.size());
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        // Adding 127 rounds to the nearest step: 200 at alpha 128 gives 25727 / 255 = 100, and
        // alpha 255 leaves colours unchanged.
        for (std::size_t c = 0; c < 3; ++c)
            staging_[i + c] = static_cast<std::uint8_t>((pixels[i + c] * a + 127) / 255);
        staging_[i + 3] = static_cast<std::uint8_t>(a);
    }
    glBindTexture(GL_TEXTURE_2D, entry.texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.width(), sprite.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 staging_.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    SetSampling(true);
    entry.uploaded = true;
}

}  // namespace engine::gl
