/*
 * Loads a whole file into memory under a byte limit and words that limit for its errors. Folders
 * are refused first, then a regular file whose size on disk is already over the limit. The read
 * loop counts again as bytes arrive, since pipes and devices have no useful size beforehand.
 */
#include "engine/io/FileBytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

std::string ByteSizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kKilo = 1024;
    // Larger units are used for exact multiples, so nothing is rounded: 2048 gives "2 KB" but 1536
    // stays "1536 bytes".
    if (bytes >= kKilo * kKilo && bytes % (kKilo * kKilo) == 0) return std::to_string(bytes / (kKilo * kKilo)) + " MB";
    if (bytes >= kKilo && bytes % kKilo == 0) return std::to_string(bytes / kKilo) + " KB";
    return std::to_string(bytes) + " bytes";
}

std::string ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw FileReadError("is a folder, not a file");
    const std::string tooLarge = "is larger than the limit of " + ByteSizeText(maxBytes);
    if (std::filesystem::is_regular_file(path, ec)) {
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (!ec && size > maxBytes) throw FileReadError(tooLarge);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileReadError(std::string("cannot open the file: ") + std::strerror(errno));
    std::string bytes;
    char chunk[64 * 1024];
    while (in) {
        in.read(chunk, sizeof chunk);
        // The last read usually comes up short and ends the loop, yet its bytes still have to be
        // kept.
        const auto got = static_cast<std::size_t>(in.gcount());
        if (bytes.size() + got > maxBytes) throw FileReadError(tooLarge);
        bytes.append(chunk, got);
    }
    if (in.bad()) throw FileReadError(std::string("cannot read the file: ") + std::strerror(errno));
    return bytes;
}

}  // namespace engine
