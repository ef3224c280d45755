/*
 * Holds checked RGBA pictures in memory. Decoded PNG files and raw pixels both pass through the
 * constructor, whose size check lets PixelAt index the bytes after testing only the coordinates.
 */
#include "engine/assets/Sprite.h"

#include "engine/core/AssetError.h"
#include "engine/io/Png.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace engine {
namespace {

std::string SpriteError(const std::string& name, const std::string& why) { return "sprite '" + name + "': " + why; }

}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {
    // Comes before the size check, where a negative side cast to size_t would become huge.
    if (width_ <= 0 || height_ <= 0) throw AssetError(SpriteError(name_, "needs a width and height above 0"));
    if (pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4)
        throw AssetError(SpriteError(name_, "has " + std::to_string(pixels_.size()) + " bytes, not 4 for each of " +
                                                std::to_string(width_) + " x " + std::to_string(height_) + " pixels"));
}

std::uint32_t Sprite::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y) + " is outside sprite '" + name_ + "'");
    // At width 10, pixel 3,2 starts at byte (2 * 10 + 3) * 4 = 92.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    const std::uint8_t* p = pixels_.data() + at;
    // Widened to unsigned before shifting, so a red of 128 or more does not reach an int's sign
    // bit.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::shared_ptr<const Sprite> Sprite::DecodePng(std::string name, std::span<const std::uint8_t> bytes) {
    RgbaPixels decoded;
    // An empty string means success. The engine:: prefix is needed, as the plain name would find
    // this member function.
    if (std::string failure = engine::DecodePng(bytes, kMaxSide, decoded); !failure.empty())
        throw AssetError(SpriteError(name, failure));
    return std::make_shared<const Sprite>(std::move(name), decoded.width, decoded.height, std::move(decoded.rgba));
}

}  // namespace engine
