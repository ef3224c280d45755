/*
 * Connects the PNG codec to the file system, with an empty text meaning success. Writing encodes
 * the whole picture in memory before the target is touched. Reading loads the whole file before
 * decoding it.
 */
#include "engine/render/PngFile.h"

#include "engine/io/AtomicFile.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

std::string WritePng(const std::filesystem::path& path, const FramePixels& pixels) {
    std::string bytes;
    std::string failure = EncodePng(pixels, bytes);
    // Skipped when encoding failed, so the first failure is the one reported.
    if (failure.empty()) failure = WriteFileAtomically(path, bytes);
    return failure.empty() ? std::string() : "cannot write " + path.string() + ": " + failure;
}

std::string ReadPng(const std::filesystem::path& path, FramePixels& out) {
    // Reset first, so an early return leaves no previous picture behind.
    out = FramePixels{};
    const std::string what = "cannot read " + path.string() + ": ";
    std::ifstream file(path, std::ios::binary);
    if (!file) return what + "it cannot be opened";
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return what + "reading failed";
    const std::string failure = DecodePng(bytes, kLargestPngSide, out);
    return failure.empty() ? std::string() : what + failure;
}

}  // namespace engine
