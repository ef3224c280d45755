#include "engine/render/PngFile.h"

#include "engine/prefs/AtomicFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr int kMaxSide = 16384;  // larger pictures than any window; also a guard on what is read

void AppendBytes(void* context, void* data, int size) {
    auto& bytes = *static_cast<std::string*>(context);
    bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

std::string WritePng(const std::filesystem::path& path, const FramePixels& pixels) {
    const std::string what = "cannot write " + path.string() + ": ";
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.width > kMaxSide || pixels.height > kMaxSide)
        return what + "a picture of " + std::to_string(pixels.width) + " x " + std::to_string(pixels.height) +
               " pixels cannot be saved";
    const std::size_t expected = static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4;
    if (pixels.rgba.size() != expected)
        return what + "the picture has " + std::to_string(pixels.rgba.size()) + " bytes, not " +
               std::to_string(expected);
    std::string bytes;
    if (stbi_write_png_to_func(&AppendBytes, &bytes, pixels.width, pixels.height, 4, pixels.rgba.data(),
                               pixels.width * 4) == 0)
        return what + "the PNG encoder failed";
    const std::string failure = WriteFileAtomically(path, bytes);
    return failure.empty() ? std::string() : what + failure;
}

std::string ReadPng(const std::filesystem::path& path, FramePixels& out) {
    out = FramePixels{};
    const std::string what = "cannot read " + path.string() + ": ";
    std::ifstream file(path, std::ios::binary);
    if (!file) return what + "it cannot be opened";
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return what + "reading failed";
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return what + "the file is too large";
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
        return what + "not a picture stb_image reads (" + stbi_failure_reason() + ")";
    if (width > kMaxSide || height > kMaxSide)
        return what + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large";
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4), stbi_image_free);
    if (!decoded) return what + "cannot decode it (" + stbi_failure_reason() + ")";
    out.width = width;
    out.height = height;
    out.rgba.assign(decoded.get(),
                    decoded.get() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return {};
}

}  // namespace engine
