#pragma once
// ButtonSounds: the tap sound of every button. A run-wide service (the loading scene makes it and
// keeps it across scene switches) that listens to engine::Button::anyClicked and plays the
// ButtonTap sound from the start on an AudioSource of its own object, cutting off a tap still
// sounding. Without the sound file (SoundEffect gives null) buttons work as ever, silently.
// The sound takes the player's effects volume (SettingsVolume on the same object).
// Does not: decide which buttons sound (every click that is taken does).

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace rr {

class ButtonSounds final : public engine::Component {
    RR_COMPONENT(ButtonSounds)

public:
    ButtonSounds() = default;
    ButtonSounds(const ButtonSounds& other);  // a copy listens and plays on its own

    /// The source the taps play on (made in Awake); null before.
    engine::AudioSource* source() const { return source_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Play();

    std::shared_ptr<const engine::AudioClip> tap_;  // null: the taps are silent
    engine::AudioSource* source_ = nullptr;         // on this object: goes with it
    engine::ScopedConnection listening_;
};

}  // namespace rr
