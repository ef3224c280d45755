#include "engine/assets/Sprite.h"

#include "engine/core/AssetError.h"

#include <stb_image.h>

#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {
namespace {

std::string SpriteError(const std::string& name, const std::string& why) { return "sprite '" + name + "': " + why; }

}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {
    if (width_ <= 0 || height_ <= 0) throw AssetError(SpriteError(name_, "needs a width and height above 0"));
    if (pixels_.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4)
        throw AssetError(SpriteError(name_, "has " + std::to_string(pixels_.size()) + " bytes, not 4 for each of " +
                                                std::to_string(width_) + " x " + std::to_string(height_) + " pixels"));
}

std::uint32_t Sprite::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y) + " is outside sprite '" + name_ + "'");
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    const std::uint8_t* p = pixels_.data() + at;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::shared_ptr<const Sprite> Sprite::DecodePng(std::string name, std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        throw AssetError(SpriteError(name, "not a PNG file"));
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw AssetError(SpriteError(name, "the file is too large"));
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
        throw AssetError(SpriteError(name, std::string("cannot read the PNG header: ") + stbi_failure_reason()));
    if (width > kMaxSide || height > kMaxSide)
        throw AssetError(SpriteError(name, std::to_string(width) + " x " + std::to_string(height) +
                                               " pixels is larger than " + std::to_string(kMaxSide) + " a side"));
    // stb_image's failure reason is kept per thread, so decoding on a worker thread is safe.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4),
                                                      stbi_image_free);
    if (!pixels) throw AssetError(SpriteError(name, std::string("cannot decode the PNG: ") + stbi_failure_reason()));
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> rgba(pixels.get(), pixels.get() + size);
    return std::make_shared<const Sprite>(std::move(name), width, height, std::move(rgba));
}

}  // namespace engine
