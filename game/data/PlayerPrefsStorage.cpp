/*
 * Puts typed checks and error handling between the game and the engine's preference store. A typed
 * load first compares the kind held under the key with the kind asked for, and each successful
 * write sets _isDirty, the one flag SaveIfNeeded tests before a flush. JSON records take the same
 * road: the header's templates turn a record into JSON or back, while LoadJsonText,
 * ParseStoredJson and StoreJsonText handle the text, which is stored as an ordinary string. Awake
 * subscribes to scene unloading, so flushes at scene changes start only once it has run.
 */
#include "game/data/PlayerPrefsStorage.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/JsonNesting.h"
#include "engine/prefs/PreferenceStore.h"

#include <stdexcept>
#include <string_view>

namespace rr {
namespace {

// A typed load of a key that holds another kind: an error, and the caller gets its default.
bool KindMatches(const engine::PreferenceStore& store, const std::string& key, engine::PrefKind wanted) {
    const engine::PrefKind kind = store.KindOf(key);
    // An absent key is an ordinary case and yields false without a log line; the callers ask for
    // String, Int or Float, so None never equals `wanted`. Only a key that holds a value of a
    // different kind goes on to the error below.
    if (kind == engine::PrefKind::None || kind == wanted) return kind == wanted;
    engine::Log::Error("PlayerPrefsStorage: \"" + key + "\" holds a " + std::string(engine::ToString(kind)) +
                       ", not a " + std::string(engine::ToString(wanted)) + "; the default is used");
    return false;
}

}  // namespace

void PlayerPrefsStorage::Awake() {
    _sceneUnloaded = gameObject().engine().scenes().sceneUnloaded.AddListener([this](const engine::Scene&) { SaveIfNeeded(); });
}

// The listener added in Awake captures `this`, so it must be cut off before the component is gone.
void PlayerPrefsStorage::OnDestroy() { _sceneUnloaded.Disconnect(); }

void PlayerPrefsStorage::OnApplicationQuit() { SaveIfNeeded(); }

engine::PreferenceStore& PlayerPrefsStorage::Store() const { return gameObject().engine().prefs(); }

std::string PlayerPrefsStorage::LoadString(const std::string& savedKey, const std::string& defaultValue) const {
    const engine::PreferenceStore& store = Store();
    return KindMatches(store, savedKey, engine::PrefKind::String) ? store.GetString(savedKey) : defaultValue;
}

bool PlayerPrefsStorage::SaveString(const std::string& savedKey, const std::string& value) {
    Store().SetString(savedKey, value);
    // Set even when the new value equals the stored one, as nothing is compared.
    _isDirty = true;
    return true;
}

std::int32_t PlayerPrefsStorage::LoadInt(const std::string& savedKey, std::int32_t defaultValue) const {
    const engine::PreferenceStore& store = Store();
    return KindMatches(store, savedKey, engine::PrefKind::Int) ? store.GetInt(savedKey) : defaultValue;
}

bool PlayerPrefsStorage::SaveInt(const std::string& savedKey, std::int32_t value) {
    Store().SetInt(savedKey, value);
    _isDirty = true;
    return true;
}

float PlayerPrefsStorage::LoadFloat(const std::string& savedKey, float defaultValue) const {
    const engine::PreferenceStore& store = Store();
    return KindMatches(store, savedKey, engine::PrefKind::Float) ? store.GetFloat(savedKey) : defaultValue;
}

bool PlayerPrefsStorage::SaveFloat(const std::string& savedKey, float value) {
    Store().SetFloat(savedKey, value);
    _isDirty = true;
    return true;
}

bool PlayerPrefsStorage::HasKey(const std::string& savedKey) const { return Store().HasKey(savedKey); }

bool PlayerPrefsStorage::CopyKey(const std::string& from, const std::string& to) {
    engine::PreferenceStore& store = Store();
    // The getter has to match the kind held, so each kind is copied with its own pair of calls and
    // the copy keeps the kind of the source. An absent source returns before _isDirty is touched.
    switch (store.KindOf(from)) {
        case engine::PrefKind::None: return false;
        case engine::PrefKind::String: store.SetString(to, store.GetString(from)); break;
        case engine::PrefKind::Int: store.SetInt(to, store.GetInt(from)); break;
        case engine::PrefKind::Float: store.SetFloat(to, store.GetFloat(from)); break;
    }
    _isDirty = true;
    return true;
}

std::optional<std::string> PlayerPrefsStorage::LoadJsonText(const std::string& savedKey) const {
    const engine::PreferenceStore& store = Store();
    const engine::PrefKind kind = store.KindOf(savedKey);
    // An absent record is normal, for example on a first run, and stays silent; a value of another
    // kind is logged, though the caller gets the same empty result for both.
    if (kind == engine::PrefKind::None) return std::nullopt;
    if (kind != engine::PrefKind::String) {
        LogLoadFailure("\"" + savedKey + "\" holds a " + std::string(engine::ToString(kind)) + ", not a JSON text");
        return std::nullopt;
    }
    return store.GetString(savedKey);
}

nlohmann::json PlayerPrefsStorage::ParseStoredJson(const std::string& text) {
    // The nesting is checked on the raw text, before any JSON value is built from it. This
    // exception and those of parse both end in the catch of LoadJsonObject, which makes them one
    // log line and an empty result.
    if (const auto problem = engine::JsonNestingProblem(text)) throw std::invalid_argument("the JSON text is " + *problem);
    return nlohmann::json::parse(text);
}

bool PlayerPrefsStorage::StoreJsonText(const std::string& savedKey, const nlohmann::ordered_json& json) {
    std::string text;
    try {
        text = json.dump();  // throws for a string that is not UTF-8
    } catch (const std::exception& e) {
        LogSaveFailure(e.what());
        // Returning before SaveString leaves the earlier text under the key and _isDirty as they
        // were.
        return false;
    }
    return SaveString(savedKey, text);
}

void PlayerPrefsStorage::LogLoadFailure(const std::string& reason) {
    engine::Log::Error("Failed to load Json Object from PlayerPrefs: " + reason);
}

void PlayerPrefsStorage::LogSaveFailure(const std::string& reason) {
    engine::Log::Error("Failed to save Object as JSON to PlayerPrefs: " + reason);
}

void PlayerPrefsStorage::SaveIfNeeded() {
    // Has to come before the test of _isDirty: a listener that saves here sets the flag, so its
    // data is part of this very flush. With the test first, a run whose only writes come from
    // listeners would skip its first flush.
    OnBeforeSavePrefs.Invoke();
    engine::Log::Info(std::string("PlayerPrefsStorage SaveIfNeeded called with Dirty = ") + (_isDirty ? "True" : "False"));
    if (!_isDirty) return;
    engine::Log::Info("PlayerPrefsStorage saving ...");
    // A flush that fails logs why itself (once) and keeps the values for the next one.
    Store().Flush();
}

}  // namespace rr
