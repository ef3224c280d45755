#pragma once
// PreferenceStore: the player's persistent key-value store of strings, 32-bit integers and 32-bit
// floats, kept in one file ("prefs.json", see PreferenceFile.h) in the player data folder.
//
// - A key holds one value of one kind; setting a value of another kind replaces it. Typed getters
//   return their default for an absent key and for a key of another kind; KindOf tells them apart.
// - Nothing reaches the disk before Flush, which replaces the file atomically
//   (engine/io/AtomicFile.h): a crash mid-flush leaves the last flushed state. A failed flush says
//   why and is logged (once while flushes keep failing); the values stay in memory for the next try.
// - The file may be at most kMaxFileBytes long: a longer one is not read, nor written.
// - On open, a file that cannot be read or parsed (over the size limit, nested too deep) is moved aside to
//   "prefs.json.unreadable-<UTC time>" (kept, never deleted), the store starts empty and an error
//   is logged naming both files. If it cannot be moved, Flush refuses to overwrite it.
// - Without a folder (an empty path) the store lives in memory only and Flush reports an error.
// Main thread only. Does not: flush by itself, watch the file for changes by others, or encrypt.

#include "engine/prefs/PreferenceFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PrefKind { None, String, Int, Float };

std::string_view ToString(PrefKind kind);

/// What Flush did: an empty error is success.
struct FlushResult {
    std::string error;
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

class PreferenceStore {
public:
    static constexpr std::string_view kFileName = "prefs.json";
    /// The largest preference file read or written; the game's own stay far below (a few KB).
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    /// Opens the store kept in `folder` (which need not exist yet: the first flush makes it).
    explicit PreferenceStore(std::filesystem::path folder);

    bool HasKey(std::string_view key) const;
    /// The kind of the value under `key`; None when absent.
    PrefKind KindOf(std::string_view key) const;
    /// Removes the key; false when it was absent.
    bool DeleteKey(std::string_view key);
    void DeleteAll();
    /// Every key, sorted.
    std::vector<std::string> keys() const;

    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string value);
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);

    /// Writes every value to the file. Creates the folder if needed.
    FlushResult Flush();
    /// Something changed since the last successful flush (or since open).
    bool hasUnflushedChanges() const { return unflushed_; }

    /// The preference file; empty for a memory-only store.
    const std::filesystem::path& filePath() const { return file_; }
    /// Where an unreadable file found at open was moved; empty if none was.
    const std::filesystem::path& setAsideFile() const { return setAside_; }

private:
    void Load();
    std::string SetAside();  // moves the unreadable file away; an empty text or why it failed
    void Set(std::string_view key, PreferenceValue value);

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::filesystem::path setAside_;
    bool blocked_ = false;  // an unreadable file could not be moved aside: never overwrite it
    bool unflushed_ = false;
    bool failing_ = false;  // the last flush failed (and said so)
    PreferenceMap values_;
};

}  // namespace engine
