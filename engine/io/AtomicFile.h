#pragma once
// AtomicFile: replaces a file so that a crash at any moment leaves either the old file or the new
// one whole, for the preferences, saved pictures and everything the tools write:
//   1. the bytes go to a temporary file in the same folder (same file system, so the rename is
//      atomic), named "<file>.tmp-<process>-<n>" and made exclusively, so two writers of one file
//      (two builds rendering the same song) never share a temporary file
//   2. Commit syncs it, so its contents are on the disk before its name is
//   3. renames it over the file
//   4. syncs the folder, so the rename itself is on the disk
// Without a Commit the temporary file is removed when the object goes. A temporary file left by a
// crash is never read.
// Does not: lock against other writers (the last rename wins, whole), or throw.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    /// Creates the temporary file beside `target`; a failure is kept (error()) and makes every later
    /// call do nothing.
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(const void* data, std::size_t size);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    /// Steps 2 to 4. Returns an empty text on success, otherwise the first failure of any step (the
    /// step, the path and the system's reason); the old file is then untouched, unless only the
    /// folder's sync failed.
    std::string Commit();

    /// The first failure so far; empty while all is well.
    const std::string& error() const { return error_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }

private:
    void Fail(std::string_view step, const std::filesystem::path& path, int error);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool created_ = false;  // the temporary file is ours to remove
    bool committed_ = false;
    std::string error_;
};

/// Replaces `file` with `bytes` through an AtomicFile; an empty text on success, otherwise what failed.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace engine
