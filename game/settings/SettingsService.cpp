/*
 * Holds the current settings and carries each change to the store and then to the listeners. Load
 * and Change are the two ways in: both bound the values, replace _settings, and announce only a
 * real difference. The setters all funnel into Change through ChangeOne, so none of them stores or
 * announces by itself.
 */
#include "game/settings/SettingsService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/JsonNesting.h"
#include "game/data/PlayerPrefsStorage.h"
#include "game/devtools/DeveloperMode.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rr {
namespace {

PlayerPrefsStorage* Storage() { return SingletonMono<PlayerPrefsStorage>::Instance(); }

}  // namespace

SettingsService* SettingsService::Find() {
    if (!IsNull()) return Instance();
    // Not cached yet: look without making one (a bare scene plays with the defaults).
    return engine::Engine::current().FindObjectOfType<SettingsService>() ? Instance() : nullptr;
}

PlayerSettings SettingsService::Current() {
    const SettingsService* service = Find();
    return service ? service->settings() : PlayerSettings{};
}

void SettingsService::Awake() { Load(); }

void SettingsService::Load() {
    PlayerPrefsStorage* storage = Storage();
    // With nothing stored the present settings stay, and nothing is written or announced.
    if (!storage || !storage->HasKey(kPreferenceKey)) return;
    const std::string text = storage->LoadString(kPreferenceKey, "");
    std::vector<std::string> repairs;
    bool unreadable = false;
    PlayerSettings read;
    try {
        // The nesting check runs before the parser and throws into the same catch, so both kinds
        // of bad text are set aside alike.
        if (const auto problem = engine::JsonNestingProblem(text)) throw std::invalid_argument("the JSON text is " + *problem);
        read = PlayerSettings::FromJson(nlohmann::json::parse(text), repairs);
    } catch (const std::exception& e) {
        const std::string aside = std::string(kPreferenceKey) + ".unreadable";
        // The copy must come before Store below, which overwrites the original key.
        storage->CopyKey(kPreferenceKey, aside);
        engine::Log::Warning(std::string("The stored settings cannot be read (") + e.what() + "); they are kept under \"" +
                             aside + "\" and the defaults are used");
        unreadable = true;
    }
    for (const std::string& repair : repairs) engine::Log::Warning("The stored settings: " + repair);
    const PlayerSettings before = _settings;
    // After an exception `read` was never assigned, so it still holds the defaults.
    _settings = read.Sanitized();
    if (unreadable || !repairs.empty()) Store();  // the sound values in place of the bad ones
    if (_settings != before) {
        OnChanged.Invoke(_settings, before);
        if (_settings.audioOffsetMs != before.audioOffsetMs) OnAudioOffsetChanged.Invoke(_settings.audioOffsetMs);
    }
    // Runs even when nothing differs, unlike in Change, so the meter also follows a first load
    // that equals the defaults.
    DeveloperMode::UpdateMeter();
}

bool SettingsService::Change(const PlayerSettings& next) {
    // Bounding comes before the comparison: asking for volume 3 when it is already 1 changes
    // nothing and writes nothing. It also removes NaN, which would never compare equal.
    const PlayerSettings sound = next.Sanitized();
    if (sound == _settings) return false;
    const PlayerSettings before = _settings;
    // The new value is set and stored before the events, so a listener that asks for the current
    // settings already gets it.
    _settings = sound;
    Store();
    OnChanged.Invoke(_settings, before);
    if (_settings.audioOffsetMs != before.audioOffsetMs) OnAudioOffsetChanged.Invoke(_settings.audioOffsetMs);
    if (_settings.showFrameRate != before.showFrameRate) DeveloperMode::UpdateMeter();
    return true;
}

// Writes all the settings as one text. Without a storage object the change lives in memory only.
void SettingsService::Store() {
    if (PlayerPrefsStorage* storage = Storage()) storage->SaveString(kPreferenceKey, _settings.ToJson().dump());
}

bool SettingsService::SetMusicVolume(float volume) { return ChangeOne(&PlayerSettings::musicVolume, volume); }

bool SettingsService::SetEffectsVolume(float volume) { return ChangeOne(&PlayerSettings::effectsVolume, volume); }

bool SettingsService::SetAudioOffsetMs(std::int32_t ms) { return ChangeOne(&PlayerSettings::audioOffsetMs, ms); }

// From 498 one step gives 503, which is bounded to 500; a further step up then returns false.
bool SettingsService::StepAudioOffset(std::int32_t steps) {
    // In 64 bits: a large step count saturates at the bound instead of wrapping.
    const std::int64_t ms = std::int64_t{_settings.audioOffsetMs} + std::int64_t{steps} * kAudioOffsetStepMs;
    const std::int64_t bounded = std::clamp<std::int64_t>(ms, PlayerSettings::kMinAudioOffsetMs, PlayerSettings::kMaxAudioOffsetMs);
    return SetAudioOffsetMs(static_cast<std::int32_t>(bounded));
}

bool SettingsService::SetFullscreen(bool on) { return ChangeOne(&PlayerSettings::fullscreen, on); }

bool SettingsService::SetReducedMotion(bool on) { return ChangeOne(&PlayerSettings::reducedMotion, on); }

bool SettingsService::SetShowFrameRate(bool on) { return ChangeOne(&PlayerSettings::showFrameRate, on); }

}  // namespace rr
