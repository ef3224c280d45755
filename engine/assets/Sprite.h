#pragma once
// Sprite: a picture decoded whole into memory: width x height RGBA pixels, 8 bits a channel, rows
// from the top. Read-only once made; shared by whoever holds it.
// Does not: live on the GPU (the renderer uploads it) or hold atlas rectangles.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Sprite {
public:
    /// The largest picture file read, far above every shipped one: a bigger file (or a device under
    /// a sprite's name) is refused before it fills memory.
    static constexpr std::uintmax_t kMaxFileBytes = 32u << 20;

    /// Largest width or height DecodePng accepts, in pixels (a guard against decompression bombs).
    static constexpr int kMaxSide = 8192;

    /// Decodes a PNG file held in memory; throws AssetError naming the sprite on anything else.
    static std::shared_ptr<const Sprite> DecodePng(std::string name, std::span<const std::uint8_t> bytes);

    /// `rgba` holds width * height * 4 bytes; throws AssetError otherwise.
    Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// Every pixel: the pixel at column x, row y starts at pixels()[(y * width() + x) * 4].
    std::span<const std::uint8_t> pixels() const { return pixels_; }
    /// The RGBA bytes of one pixel packed as 0xRRGGBBAA; throws std::out_of_range outside the sprite.
    std::uint32_t PixelAt(int x, int y) const;

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
