/*
 * Keeps typed values in a sorted map that is filled from the file once, on construction, and
 * written back whole by Flush. Setters and deletions touch only the map and mark it unflushed. A
 * file that could not be read is moved away by SetAside; while that fails, blocked_ stays set and
 * each Flush tries the move again before it writes anything. Engine::prefs creates the engine's
 * store on first use.
 */
#include "engine/prefs/PreferenceStore.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileBytes.h"
#include "engine/io/SetAside.h"

#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>

namespace engine {
namespace {


}  // namespace

std::string_view ToString(PrefKind kind) {
    switch (kind) {
        case PrefKind::None: return "none";
        case PrefKind::String: return "string";
        case PrefKind::Int: return "int";
        case PrefKind::Float: return "float";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

PreferenceStore::PreferenceStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    // A memory-only store leaves file_ empty and loads nothing; Flush tests folder_ again and
    // reports the error.
    if (folder_.empty()) return;
    file_ = folder_ / kFileName;
    Load();
}

void PreferenceStore::Load() {
    std::error_code ec;
    // Looks at the name itself without following a link. A link whose target is gone therefore
    // does not pass for a first start; it goes on to the checks below and is treated as
    // unreadable.
    const auto status = std::filesystem::symlink_status(file_, ec);
    if (status.type() == std::filesystem::file_type::not_found) return;  // nothing flushed yet
    std::string why;
    const auto target = std::filesystem::status(file_, ec);  // through a link
    if (ec) {
        why = ec.message();
    } else if (target.type() != std::filesystem::file_type::regular && target.type() != std::filesystem::file_type::directory) {
        why = "it is not a plain file";  // a pipe would wait for a writer for ever, a device never end
    } else {
        try {
            // The assignment happens only after reading and decoding have both succeeded, so a
            // throw from either leaves values_ empty as constructed.
            values_ = DecodePreferences(ReadFileBytes(file_, kMaxFileBytes));
            return;
        } catch (const FileReadError& e) {
            why = e.what();
        } catch (const PreferenceFormatError& e) {
            why = e.what();
        }
    }
    const std::string failure = SetAside();
    if (failure.empty()) {
        Log::Error("Preferences: " + file_.string() + " could not be read (" + why + "); it was moved to " +
                   setAside_.string() + " and the preferences start empty.");
    } else {
        Log::Error("Preferences: " + file_.string() + " could not be read (" + why + ") nor moved aside (" + failure +
                   "); the preferences start empty and will not be saved over it.");
    }
}

std::string PreferenceStore::SetAside() {
    std::string failure = SetAsideUnreadable(file_, setAside_);
    // Set afresh on each call, so a retry from Flush that succeeds lifts the block.
    blocked_ = !failure.empty();
    return failure;
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

PrefKind PreferenceStore::KindOf(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return PrefKind::None;
    if (std::holds_alternative<std::string>(it->second)) return PrefKind::String;
    if (std::holds_alternative<std::int32_t>(it->second)) return PrefKind::Int;
    // The variant has three alternatives, so whatever is neither a string nor an integer is a
    // float.
    return PrefKind::Float;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return false;
    values_.erase(it);
    unflushed_ = true;
    return true;
}

void PreferenceStore::DeleteAll() {
    // Clearing a store that is already empty changes nothing and leaves the flag as it was, even
    // if earlier changes are still unflushed.
    if (!values_.empty()) unflushed_ = true;
    values_.clear();
}

std::vector<std::string> PreferenceStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& entry : values_) out.push_back(entry.first);
    return out;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    // Kinds are not converted: for a key holding the integer 3, GetString returns the default and
    // not "3". GetInt and GetFloat follow the same rule.
    if (it != values_.end())
        if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(defaultValue);
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
    // The map's transparent comparison finds a string_view directly, so a key string is built only
    // for a new key.
    const auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    // Set even when the new value equals the old one, as the two are not compared.
    unflushed_ = true;
}

void PreferenceStore::SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }
// The argument's type picks the variant alternative, and with it the kind that KindOf reports and
// the file records.
void PreferenceStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }

// Each stage runs only while result.error is empty: first the folder and the block, then size,
// folder creation and writing. The outcome updates the flags at the end, so after a failure
// unflushed_ keeps its value and the map is still there for another try.
FlushResult PreferenceStore::Flush() {
    FlushResult result;
    if (folder_.empty()) {
        result.error = "no player data folder is set; the preferences are kept in memory only";
    } else if (blocked_) {
        // Try again to move the unreadable file out of the way; never write over it.
        if (std::string failure = SetAside(); !failure.empty())
            result.error = "the unreadable " + file_.string() + " is still in the way (" + failure + ")";
    }
    if (result.ok()) {
        const std::string text = EncodePreferences(values_);
        // create_directories returns false for a folder that already exists, so success is judged
        // by this code and not by the return value.
        std::error_code ec;
        // Never write a file the next start would refuse to read.
        if (text.size() > kMaxFileBytes)
            result.error = "the preferences have grown to " + std::to_string(text.size()) + " bytes, over the limit of " +
                           ByteSizeText(kMaxFileBytes) + " a preference file may have";
        else if (std::filesystem::create_directories(folder_, ec); ec)
            result.error = "cannot make the folder " + folder_.string() + ": " + ec.message();
        else
            result.error = WriteFileAtomically(file_, text);
    }
    if (result.ok())
        unflushed_ = false;
    else if (!failing_)  // every scene change retries: one line until a flush succeeds again
        Log::Error("Preferences: saving failed: " + result.error);
    // Updated after the test above, which needs the outcome of the previous flush to decide
    // whether to log.
    failing_ = !result.ok();
    return result;
}

PreferenceStore& Engine::prefs() {
    // The path is read from the configuration when the store is created; calls that find prefs_
    // set return that same store.
    if (!prefs_) prefs_ = AdoptModule(std::make_unique<PreferenceStore>(config_.persistentDataPath));
    return *prefs_;
}

}  // namespace engine
