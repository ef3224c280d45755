#pragma once
// SettingsService: the player's settings at run time. On waking it reads them from the preference
// store (one key, kPreferenceKey, a JSON text); a value that cannot be is repaired to the nearest
// sound one with a warning in the log (and the repaired text stored), a text that cannot be read at
// all is kept aside under kPreferenceKey + ".unreadable" and the defaults are used.
// Every change is stored at once and reaches the disk with the preferences' next flush (scene
// change, quit), and is announced (OnChanged, and OnAudioOffsetChanged for the offset alone), so
// whatever a setting drives follows it in the same frame.
// One instance per run, made by the loading scene and kept across scene switches.
// Does not: apply the settings itself: SettingsVolume, the particle effects, the frame-rate meter
// and the window (FullscreenSync) listen or ask.

#include "engine/core/Event.h"
#include "game/core/SingletonMono.h"
#include "game/settings/PlayerSettings.h"

#include <cstdint>

namespace rr {

class SettingsService final : public SingletonMono<SettingsService> {
    RR_COMPONENT(SettingsService)

public:
    inline static const char* kPreferenceKey = "PlayerSettings";
    /// What one press of the offset's - or + button moves it by.
    static constexpr std::int32_t kAudioOffsetStepMs = 5;

    SettingsService() = default;
    /// A copy starts with the defaults and no listeners; it reads the store when it wakes.
    SettingsService(const SettingsService& other) : SingletonMono<SettingsService>(other) {}

    /// The run's service, or null when there is none. Never makes one.
    static SettingsService* Find();
    /// The run's settings: the service's when there is one, else the defaults. Never makes a service.
    static PlayerSettings Current();

    const PlayerSettings& settings() const { return _settings; }
    std::int32_t audioOffsetMs() const { return _settings.audioOffsetMs; }

    /// Takes `next` within its bounds; when that differs from the current settings, stores it and
    /// announces it. Returns whether anything changed.
    bool Change(const PlayerSettings& next);
    bool SetMusicVolume(float volume);
    bool SetEffectsVolume(float volume);
    bool SetAudioOffsetMs(std::int32_t ms);
    /// Moves the offset by `steps` times kAudioOffsetStepMs (stopping at its bounds).
    bool StepAudioOffset(std::int32_t steps);
    bool SetFullscreen(bool on);
    bool ToggleFullscreen() { return SetFullscreen(!_settings.fullscreen); }
    bool SetReducedMotion(bool on);
    bool SetShowFrameRate(bool on);

    /// (settings after, settings before), after every change.
    engine::Event<const PlayerSettings&, const PlayerSettings&> OnChanged;
    /// The new offset in milliseconds, when it changed.
    engine::Event<std::int32_t> OnAudioOffsetChanged;

    /// Reads the stored settings again (also done on waking); announces them when they differ.
    void Load();

protected:
    void Awake() override;

private:
    void Store();
    template <class T>
    bool ChangeOne(T PlayerSettings::*member, T value) {
        PlayerSettings next = _settings;
        next.*member = value;
        return Change(next);
    }

    PlayerSettings _settings;
};

}  // namespace rr
