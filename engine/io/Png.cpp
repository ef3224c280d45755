/*
 * Converts between RgbaPixels and PNG bytes held in memory, using the stb libraries. Both
 * directions check sizes before handing raw pointers to stb, which takes its lengths and
 * dimensions as int, and both report failure as text. Encoding collects its output through a
 * callback; decoding reads the header first, so that an oversized picture costs no pixel memory.
 */
#include "engine/io/Png.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <limits>
#include <memory>

namespace engine {
namespace {

void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::size_t ByteCount(int width, int height) {
    // Widened before multiplying, so the product is not computed in int.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

std::string EncodePng(const RgbaPixels& pixels, std::string& bytes) {
    bytes.clear();
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > kLargestPngSide || pixels.height > kLargestPngSide)
        return "a picture of " + std::to_string(pixels.width) + " x " + std::to_string(pixels.height) +
               " pixels cannot be saved";
    const std::size_t expected = ByteCount(pixels.width, pixels.height);
    // The encoder gets a bare pointer and trusts the dimensions, so a short buffer would be read
    // past its end. A 2 x 3 picture needs exactly 24 bytes.
    if (pixels.rgba.size() != expected)
        return "the picture has " + std::to_string(pixels.rgba.size()) + " bytes, not " + std::to_string(expected);
    if (stbi_write_png_to_func(&AppendBytes, &bytes, pixels.width, pixels.height, 4, pixels.rgba.data(),
                               pixels.width * 4) == 0) {
        bytes.clear();
        return "the PNG encoder failed";
    }
    return {};
}

std::string DecodePng(std::span<const std::uint8_t> bytes, int maxSide, RgbaPixels& out) {
    // Emptied first, so that each failure return below leaves no old picture behind.
    out = RgbaPixels{};
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0)
        return "not a PNG file";
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return "the file is too large";
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
        return std::string("cannot read the PNG header: ") + stbi_failure_reason();
    if (width > maxSide || height > maxSide)
        return std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than " +
               std::to_string(maxSide) + " a side";
    // stb_image's failure reason is kept per thread, so decoding on a worker thread is safe.
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4), stbi_image_free);
    if (!decoded) return std::string("cannot decode the PNG: ") + stbi_failure_reason();
    out.width = width;
    out.height = height;
    // Asking for 4 channels makes stb return four bytes a pixel whatever the file holds;
    // `channels` reports the file's own count and is not used for the size.
    out.rgba.assign(decoded.get(), decoded.get() + ByteCount(width, height));
    return {};
}

}  // namespace engine
