#pragma once
// SettingsVolume: gives every AudioSource on its object the player's music or effects volume, when
// it wakes and whenever the setting changes. Put it on the object after its sources are added
// (or call Refresh).
// Does not: fade (a fade that owns the source's volume goes on from where this put it), or touch
// sources on other objects.

#include "engine/core/Component.h"
#include "game/core/OwnedConnection.h"

namespace rr {

struct PlayerSettings;

class SettingsVolume final : public engine::Component {
    RR_COMPONENT(SettingsVolume)

public:
    enum class Channel { Music, Effects };
    Channel channel = Channel::Effects;

    SettingsVolume() = default;
    SettingsVolume(const SettingsVolume& other) : engine::Component(other), channel(other.channel) {}

    /// Which of the settings' volumes the channel takes.
    static float VolumeOf(const PlayerSettings& settings, Channel channel);
    /// Puts the current volume on every source of the object.
    void Refresh();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Apply(float volume);

    OwnedConnection _changed;
};

}  // namespace rr
