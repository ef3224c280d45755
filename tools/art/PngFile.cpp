/*
 * Encodes a rendered image as a PNG in memory, leaving it to the caller where the bytes go.
 */
#include "tools/art/PngFile.h"

#include "tools/Tool.h"

#include <stb/stb_image_write.h>

namespace rr::tool {

std::string EncodePng(const Image& image) {
    // The encoder gets a pointer without a length, so a short buffer would be read past its end; 2
    // x 2 pixels need exactly 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        throw ToolError("cannot encode a PNG of " + std::to_string(image.rgba.size()) + " bytes as " +
                        std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels");
    std::string bytes;
    // Captures nothing, as a lambda must to become a C callback; the string travels through
    // `context`.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4))
        throw ToolError("cannot encode a PNG of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                        " pixels");
    return bytes;
}

}  // namespace rr::tool
