/*
 * Subscribes to the settings service on waking and passes its channel's volume to the sources
 * beside it.
 */
#include "game/settings/SettingsVolume.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/settings/SettingsService.h"

#include <vector>

namespace rr {

float SettingsVolume::VolumeOf(const PlayerSettings& settings, Channel channel) {
    return channel == Channel::Music ? settings.musicVolume : settings.effectsVolume;
}

void SettingsVolume::Awake() {
    if (SettingsService* service = SettingsService::Find()) {
        _changed = service->OnChanged.AddListener(
            [this](const PlayerSettings& now, const PlayerSettings& before) {
                // Only its own channel counts, so moving the effects slider does not reset a music
                // source in mid-fade.
                if (VolumeOf(now, channel) != VolumeOf(before, channel)) Apply(VolumeOf(now, channel));
            });
    }
    // Needed even without a service, when the default volume applies.
    Refresh();
}

// The listener captures `this`, so it must not outlive the component.
void SettingsVolume::OnDestroy() { _changed.Disconnect(); }

void SettingsVolume::Refresh() { Apply(VolumeOf(SettingsService::Current(), channel)); }

// Sources are looked up on each call, so one added later is included next time.
void SettingsVolume::Apply(float volume) {
    std::vector<engine::AudioSource*> sources;
    gameObject().GetComponents(sources);
    for (engine::AudioSource* source : sources) source->setVolume(volume);
}

}  // namespace rr
