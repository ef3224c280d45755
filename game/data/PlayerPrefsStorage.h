#pragma once
// PlayerPrefsStorage: the game's door to the device's preference store. It reads and writes
// strings, integers and whole records as JSON text, remembers whether anything was written, and
// flushes the store to disk when a scene has been unloaded and when the application quits — after
// letting every data holder write its latest state (OnBeforeSavePrefs). Nothing else flushes:
// data written between flushes reaches the disk at the next scene change or at quit.
// Errors stay here: a typed load of a value of another kind, a stored JSON text that cannot be read
// as the record asked for (nested deeper than engine/io/JsonNesting.h allows, too), or a record
// that cannot be written as JSON, is an error line and a default, empty or false result; nothing
// stored is changed by it.
// One instance per run, reached through SingletonMono and kept across scene switches.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/OwnedConnection.h"

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class PreferenceStore;
}

namespace rr {

/// A record the storage can keep as JSON.
template <class T>
concept JsonStorable = requires(const T& record, const nlohmann::json& json) {
    { record.ToJson() } -> std::convertible_to<nlohmann::ordered_json>;
    { T::FromJson(json) } -> std::same_as<T>;
};

class PlayerPrefsStorage final : public engine::Component {
    RR_COMPONENT(PlayerPrefsStorage)

public:
    /// Raised by SaveIfNeeded before the flush check; listeners write their pending data.
    engine::Event<> OnBeforeSavePrefs;

    /// The stored string, or `defaultValue` when the key is absent (or holds another kind: an error).
    std::string LoadString(const std::string& savedKey, const std::string& defaultValue) const;
    /// Stores the string; true.
    bool SaveString(const std::string& savedKey, const std::string& value);
    /// The stored integer, or `defaultValue` when the key is absent (or holds another kind: an error).
    std::int32_t LoadInt(const std::string& savedKey, std::int32_t defaultValue) const;
    /// Stores the integer; true.
    bool SaveInt(const std::string& savedKey, std::int32_t value);
    /// The stored float, or `defaultValue` when the key is absent (or holds another kind: an error).
    float LoadFloat(const std::string& savedKey, float defaultValue) const;
    /// Stores the float; true.
    bool SaveFloat(const std::string& savedKey, float value);
    bool HasKey(const std::string& savedKey) const;
    /// Stores a copy of the value under `from`, of whatever kind, under `to`; false when `from` is
    /// absent. For keeping data that cannot be read before it is replaced.
    bool CopyKey(const std::string& from, const std::string& to);

    /// The record stored as JSON under the key; none when the key is absent or the text cannot be
    /// read as a T (logged as "Failed to load Json Object from PlayerPrefs: " and the reason).
    template <JsonStorable T>
    std::optional<T> LoadJsonObject(const std::string& savedKey) const;
    /// Stores `obj` as JSON text (member names as declared, no indentation); true. When it cannot
    /// be written, logs "Failed to save Object as JSON to PlayerPrefs: " and the reason and returns
    /// false with nothing changed.
    template <JsonStorable T>
    bool SaveObjectAsJson(const std::string& savedKey, const T& obj);

    /// Lets every data holder write (OnBeforeSavePrefs), logs the check, and flushes the store to
    /// disk when anything has been saved since the start of the run.
    void SaveIfNeeded();

    /// Once true, stays true: every later check flushes.
    bool isDirty() const { return _isDirty; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    engine::PreferenceStore& Store() const;
    /// The stored text of a JSON record, none when absent or not a string.
    std::optional<std::string> LoadJsonText(const std::string& savedKey) const;
    /// The JSON of a stored text; throws for bad JSON and for JSON nested too deep to walk safely.
    static nlohmann::json ParseStoredJson(const std::string& text);
    bool StoreJsonText(const std::string& savedKey, const nlohmann::ordered_json& json);
    static void LogLoadFailure(const std::string& reason);
    static void LogSaveFailure(const std::string& reason);

    bool _isDirty = false;
    OwnedConnection _sceneUnloaded;
};

template <JsonStorable T>
std::optional<T> PlayerPrefsStorage::LoadJsonObject(const std::string& savedKey) const {
    const std::optional<std::string> text = LoadJsonText(savedKey);
    if (!text) return std::nullopt;
    try {
        const nlohmann::json json = ParseStoredJson(*text);
        if (json.is_null()) return std::nullopt;  // a stored null stays null
        return T::FromJson(json);
    } catch (const std::exception& e) {
        LogLoadFailure(e.what());
        return std::nullopt;
    }
}

template <JsonStorable T>
bool PlayerPrefsStorage::SaveObjectAsJson(const std::string& savedKey, const T& obj) {
    nlohmann::ordered_json json;
    try {
        json = obj.ToJson();
    } catch (const std::exception& e) {
        LogSaveFailure(e.what());
        return false;
    }
    return StoreJsonText(savedKey, json);
}

}  // namespace rr
