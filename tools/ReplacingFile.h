#pragma once
// ReplacingFile: writes a file under a temporary name beside its target and renames it into place
// on Commit, so a failed write leaves the old file (or none) and never half a file. Without a
// Commit the temporary file is removed when the object goes.

#include <cstddef>
#include <filesystem>
#include <stdexcept>

namespace rr::tool {

class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ReplacingFile {
public:
    /// Creates the temporary file; throws FileWriteError when the folder is not writable.
    explicit ReplacingFile(std::filesystem::path target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void Write(const void* data, std::size_t size);
    /// Flushes to disk and renames over the target.
    void Commit();

    const std::filesystem::path& temporaryPath() const { return temporary_; }

private:
    [[noreturn]] void Fail(const char* what) const;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

}  // namespace rr::tool
