/*
 * Maps game events to short sounds. Awake builds one voice for each sound that has a clip, then
 * connects to the score system and the runner, where present; the listeners go through the On...
 * methods to Play, which looks the voice up by name. A missing sound simply has no entry in
 * voices_, so every lookup must accept finding nothing.
 */
#include "game/audio/LevelSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/audio/SoundEffects.h"
#include "game/settings/SettingsVolume.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/player/PlayerDeath.h"
#include "game/player/PlayerEntity.h"
#include "game/player/PlayerScoreSystem.h"
#include "game/player/PlayerSensor.h"
#include "game/player/PlayerWin.h"
#include "game/player/TriggerType.h"

#include <algorithm>

namespace rr {

// Leaves out the voices, star count and connections, which belong to the original's object; the
// copy's Awake makes its own.
LevelSounds::LevelSounds(const LevelSounds& other)
    : Component(other), gameplayComposer(other.gameplayComposer), scoreSystem(other.scoreSystem) {}

void LevelSounds::Fields(engine::FieldVisitor& v) {
    v.Reference("gameplayComposer", gameplayComposer);
    v.Reference("scoreSystem", scoreSystem);
}

void LevelSounds::Awake() {
    for (std::string_view name :
         {sounds::kNoteCaught, sounds::kLanding, sounds::kDeath, sounds::kStarReached, sounds::kWin}) {
        // The name is a view of a compile-time constant, so it stays valid for as long as the
        // voice does.
        Voice voice{name, sounds::SoundEffect(name)};
        if (!voice.clip) continue;
        voice.source = &gameObject().AddComponent<engine::AudioSource>();
        voice.source->setClip(voice.clip);
        voices_.push_back(std::move(voice));
    }
    gameObject().AddComponent<SettingsVolume>();  // every voice at the player's effects volume
    if (scoreSystem) {
        // Takes the current count as the starting mark, so stars already earned make no sound.
        stars_ = scoreSystem->Stars();
        listening_.emplace_back(scoreSystem->OnStarChanged.AddListener([this](std::int32_t s) { OnStarChanged(s); }));
    }
    PlayerEntity* runner = gameplayComposer ? gameplayComposer->playerEntity() : nullptr;
    // Without a runner only the star sound is connected.
    if (!runner) return;
    listening_.emplace_back(runner->playerSensor()->OnPlayerEnterTrigger.AddListener(
        [this](TriggerType t, engine::BoxCollider&) { OnPlayerEnterTrigger(t); }));
    // The kind of death is dropped here: each one plays the same sound.
    listening_.emplace_back(runner->playerDeath()->OnPlayerDeath.AddListener([this](PlayerDeath::Type) { OnPlayerDeath(); }));
    listening_.emplace_back(runner->playerWin()->OnWin.AddListener([this] { OnWin(); }));
}

void LevelSounds::OnDestroy() {
    listening_.clear();
}

void LevelSounds::OnPlayerEnterTrigger(TriggerType type) {
    // Other trigger types fall through both tests and stay silent.
    if (type == TriggerType::MusicNoteTrigger) Play(sounds::kNoteCaught);
    else if (type == TriggerType::PlatformTrigger) Play(sounds::kLanding);
}

void LevelSounds::OnStarChanged(std::int32_t stars) {
    // Only a rise sounds. From 1, hearing 2 plays, hearing 2 again is silent, and a fall to 0 is
    // silent but lowers the mark, so a later 1 plays again.
    if (stars > stars_) Play(sounds::kStarReached);
    stars_ = stars;
}

void LevelSounds::OnPlayerDeath() { Play(sounds::kDeath); }

void LevelSounds::OnWin() { Play(sounds::kWin); }

const LevelSounds::Voice* LevelSounds::Find(std::string_view name) const {
    const auto it = std::find_if(voices_.begin(), voices_.end(), [name](const Voice& v) { return v.name == name; });
    return it == voices_.end() ? nullptr : &*it;
}

int LevelSounds::playCount(std::string_view name) const {
    const Voice* voice = Find(name);
    return voice ? voice->plays : 0;
}

engine::AudioSource* LevelSounds::source(std::string_view name) const {
    const Voice* voice = Find(name);
    return voice ? voice->source : nullptr;
}

void LevelSounds::Play(std::string_view name) {
    // Searches again rather than calling Find, which returns a const voice, while the play count
    // must change here.
    const auto it = std::find_if(voices_.begin(), voices_.end(), [name](const Voice& v) { return v.name == name; });
    Voice* voice = it == voices_.end() ? nullptr : &*it;
    if (!voice || !voice->source->isActiveAndEnabled()) return;
    voice->source->Stop();  // a quick second one starts the sound again
    voice->source->Play();
    // Counts only plays that got past the check above; a missing voice or an inactive source adds
    // nothing.
    ++voice->plays;
}

}  // namespace rr
