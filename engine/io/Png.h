#pragma once
// PNG pictures to and from memory, the one codec of the engine and the tools (stb_image and
// stb_image_write): sprites are decoded with it, screenshots and the art tool's sprites encoded.
// The same pixels always encode to the same bytes, so drawn sprites can be committed and compared.
// Does not: touch files (engine/render/PngFile.h reads and writes them), or know other formats.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A picture as four bytes a pixel (red, green, blue, alpha, 8 bits each, straight alpha), rows
/// from the top.
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

/// Largest width or height EncodePng writes, in pixels: more than any window.
inline constexpr int kLargestPngSide = 16384;

/// Sets `bytes` to the PNG file of `pixels`. Returns an empty text on success, otherwise what is
/// wrong with the picture.
std::string EncodePng(const RgbaPixels& pixels, std::string& bytes);

/// Decodes the PNG file held in `bytes` into `out`, refusing a picture wider or taller than
/// `maxSide` pixels before decoding it (a guard against decompression bombs). Returns an empty text
/// on success, otherwise why it cannot (`out` is then left empty).
std::string DecodePng(std::span<const std::uint8_t> bytes, int maxSide, RgbaPixels& out);

}  // namespace engine
