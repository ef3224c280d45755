/*
 * Awake prepares the source and clip before it adds the click listener, so Play can use source_
 * without a null check.
 */
#include "game/audio/ButtonSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/audio/SoundEffects.h"
#include "game/settings/SettingsVolume.h"

namespace rr {

// Copies only the base: the clip, source and connection start empty, and the copy's own Awake
// fills them.
ButtonSounds::ButtonSounds(const ButtonSounds& other) : Component(other) {}

void ButtonSounds::Awake() {
    source_ = gameObject().GetComponent<engine::AudioSource>();
    if (!source_) source_ = &gameObject().AddComponent<engine::AudioSource>();
    tap_ = sounds::SoundEffect(sounds::kButtonTap);
    source_->setClip(tap_);
    // Added only when absent, so an object that already carries the component does not get a
    // second one.
    if (!gameObject().GetComponent<SettingsVolume>()) gameObject().AddComponent<SettingsVolume>();  // the effects volume
    listening_ = engine::Button::anyClicked().AddListener([this](const engine::Button&) { Play(); });
}

void ButtonSounds::OnDestroy() {
    listening_.Disconnect();
}

void ButtonSounds::Play() {
    if (!tap_ || !source_->isActiveAndEnabled()) return;
    source_->Stop();  // a quick second tap starts the sound again
    source_->Play();
}

}  // namespace rr
