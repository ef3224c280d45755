#pragma once
// FileBytes: reads a whole file that comes from outside, with a size limit, so that a huge file, a
// device that never ends (/dev/zero) or a folder gives a clear error instead of filling memory or
// reading as empty.
// Does not: name the file in its errors (callers add it, as they know what the file is for).

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

class FileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The whole of `path`, at most `maxBytes` long. Throws FileReadError saying "cannot open the file:
/// <reason>", "is a folder, not a file", "is larger than the limit of 16 MB" or "cannot read the
/// file: <reason>". Pipes and devices are read up to the limit.
std::string ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes);

/// "16 MB", "512 KB" or "100 bytes": a limit as errors show it.
std::string ByteSizeText(std::uintmax_t bytes);

}  // namespace engine
