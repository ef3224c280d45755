#pragma once
// FileUtilities: file access under the player-data folder (the engine's persistent writable
// folder). A relative path is taken as folder + "/" + path; an absolute one, where the call allows
// it, as it stands. A relative path that would leave the folder (a ".." segment, a root, a drive)
// is refused with an error line and the call's empty answer: nothing is read, written or deleted.
// The answers for an empty path and a missing file are the empty ones too (none, false).
// Does not: encrypt (IS_ENCYPT_GAME is only a flag its callers read) or lock files.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

class FileUtilities {
public:
    static inline bool IS_ENCYPT_GAME = true;

    /// The player-data folder.
    static std::string GetWritableFolder();
    /// folder + "/" + the path; none (logged) for a path that would leave the folder.
    static std::optional<std::string> GetWritablePath(std::string_view relativeFilePath);
    /// Makes the folder under the player-data folder when missing; false when refused or failed.
    static bool CreateDirectory(std::string_view folder);
    static std::optional<std::string> LoadFile(std::string_view filePath, bool isAbsolutePath = false);
    static std::optional<std::vector<std::string>> GetFiles(std::string_view directoryPath, bool isAbsolutePath = false);
    /// False for an empty path; makes the file's folder when missing.
    static bool IsFileExist(std::string_view filePath, bool isAbsolutePath = false);
    /// Writes the bytes (through a temporary file, so a crash leaves the old file or the new one)
    /// and returns the full path; none for an empty or refused path or a failed write.
    static std::optional<std::string> SaveFile(std::string_view bytes, std::string_view filePath,
                                               bool isAbsolutePath = false, bool isSaveResource = false);
    /// SaveFile for an absolute path; touches only the file system, so any thread may call it.
    static std::optional<std::string> SaveFileOtherThread(std::string_view bytes, std::string_view filePath);
    static bool DeleteFile(std::string_view filePath, bool isAbsolutePath = false);

    /// Whether `relative` stays inside the folder it is joined to.
    static bool StaysInside(std::string_view relative);

private:
    static std::optional<std::filesystem::path> Resolve(std::string_view path, bool isAbsolutePath);
};

}  // namespace rr
