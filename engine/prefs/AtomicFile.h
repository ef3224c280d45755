#pragma once
// Replacing a file so that a crash at any moment leaves either the old file or the new one whole:
//   1. write the bytes to "<file>.tmp" in the same folder (same file system, so the rename is atomic)
//   2. fsync it, so its contents are on the disk before its name is
//   3. rename it over the file
//   4. fsync the folder, so the rename itself is on the disk
// A temporary file left by a crash is overwritten by the next write and never read.
// Does not: lock against other processes writing the same file.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Replaces `file` with `bytes` as above. Returns an empty text on success, otherwise what failed
/// (the step, the path and the system's reason); on failure the old file is untouched.
std::string WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

/// The temporary file WriteFileAtomically writes first.
std::filesystem::path AtomicTempPath(const std::filesystem::path& file);

}  // namespace engine
