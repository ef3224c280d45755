/*
 * Maps caller paths to real ones and does simple file work on them, reporting failure by an empty
 * answer. The methods that take a relative path pass it through Resolve, which lets StaysInside
 * judge it and then joins it to the player-data folder; absolute paths skip that judgement.
 * SaveFileOtherThread goes round Resolve, whose refusal writes to the log. The std::filesystem
 * queries here take an error_code, so a missing file reads as false.
 */
#include "game/resources/FileUtilities.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/AtomicFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace rr {
namespace {

namespace fs = std::filesystem;

// Asked before Resolve, since an empty relative path passes StaysInside and would resolve to the
// player-data folder itself.
bool IsEmpty(std::string_view path) { return path.empty(); }

}  // namespace

// Judges the text alone, without touching the disk. Whole segments are compared, so "a..b" passes,
// while "a/../b" is refused even though it would end up inside.
bool FileUtilities::StaysInside(std::string_view relative) {
    const fs::path path{std::string(relative)};
    if (path.has_root_name() || path.has_root_directory()) return false;
    for (const fs::path& part : path)
        if (part == "..") return false;
    // A backslash separates segments on Windows but is an ordinary character elsewhere, where the
    // loop would see "a\..\b" as one segment. Refusing it gives the same answer on each platform.
    return relative.find('\\') == std::string_view::npos;
}

std::string FileUtilities::GetWritableFolder() { return engine::Application::persistentDataPath().string(); }

std::optional<fs::path> FileUtilities::Resolve(std::string_view path, bool isAbsolutePath) {
    if (isAbsolutePath) return fs::path(std::string(path));
    if (!StaysInside(path)) {
        engine::Log::Error("FileUtilities: refused \"" + std::string(path) +
                           "\": a relative path may not leave the player-data folder");
        return std::nullopt;
    }
    return fs::path(GetWritableFolder() + "/" + std::string(path));
}

std::optional<std::string> FileUtilities::GetWritablePath(std::string_view relativeFilePath) {
    const auto path = Resolve(relativeFilePath, false);
    if (!path) return std::nullopt;
    return path->string();
}

bool FileUtilities::CreateDirectory(std::string_view folder) {
    const auto path = Resolve(folder, false);
    if (!path) return false;
    std::error_code ec;
    fs::create_directories(*path, ec);
    // create_directories returns false for a folder that is already there, so the answer comes
    // from looking at the result.
    return fs::is_directory(*path, ec);
}

std::optional<std::string> FileUtilities::LoadFile(std::string_view filePath, bool isAbsolutePath) {
    if (IsEmpty(filePath)) return std::nullopt;
    const auto path = Resolve(filePath, isAbsolutePath);
    std::error_code ec;
    if (!path || !fs::is_regular_file(*path, ec)) return std::nullopt;
    // Binary mode keeps Windows from translating line ends, so the bytes come back as they were
    // stored.
    std::ifstream in(*path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::string>> FileUtilities::GetFiles(std::string_view directoryPath, bool isAbsolutePath) {
    if (IsEmpty(directoryPath)) return std::nullopt;
    const auto path = Resolve(directoryPath, isAbsolutePath);
    std::error_code ec;
    if (!path || !fs::is_directory(*path, ec)) return std::nullopt;
    std::vector<std::string> files;
    // Lists this folder alone, without descending; subfolders are left out.
    for (const fs::directory_entry& entry : fs::directory_iterator(*path, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path().string());
    // Directory iteration has no specified order; sorting makes the answer repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

bool FileUtilities::IsFileExist(std::string_view filePath, bool isAbsolutePath) {
    if (IsEmpty(filePath)) return false;
    const auto path = Resolve(filePath, isAbsolutePath);
    if (!path) return false;
    std::error_code ec;
    if (path->has_parent_path()) fs::create_directories(path->parent_path(), ec);
    return fs::is_regular_file(*path, ec);
}

std::optional<std::string> FileUtilities::SaveFile(std::string_view bytes, std::string_view filePath,
                                                   bool isAbsolutePath, bool /*isSaveResource*/) {
    if (IsEmpty(filePath)) return std::nullopt;
    const auto path = Resolve(filePath, isAbsolutePath);
    if (!path) return std::nullopt;
    // This code is not read after the folders are made; the write below decides the outcome.
    std::error_code ec;
    if (path->has_parent_path()) fs::create_directories(path->parent_path(), ec);
    if (const std::string error = engine::WriteFileAtomically(*path, bytes); !error.empty()) {
        engine::Log::Error("FileUtilities: cannot write " + path->string() + ": " + error);
        return std::nullopt;
    }
    return path->string();
}

// A relative path would be taken from the process's working directory, not the player-data folder,
// so callers resolve it beforehand, for example with GetWritablePath.
std::optional<std::string> FileUtilities::SaveFileOtherThread(std::string_view bytes, std::string_view filePath) {
    if (IsEmpty(filePath)) return std::nullopt;
    const fs::path path{std::string(filePath)};
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // No log line: the log is for the main thread.
    if (!engine::WriteFileAtomically(path, bytes).empty()) return std::nullopt;
    return path.string();
}

bool FileUtilities::DeleteFile(std::string_view filePath, bool isAbsolutePath) {
    if (IsEmpty(filePath)) return false;
    const auto path = Resolve(filePath, isAbsolutePath);
    if (!path) return false;
    std::error_code ec;
    // fs::remove would also delete an empty folder, so the type is checked first; a missing file
    // gives false here too.
    return fs::is_regular_file(*path, ec) && fs::remove(*path, ec);
}

}  // namespace rr
