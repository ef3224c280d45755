#pragma once
// LevelSounds: the level's short sounds, beside the music. It listens to the runner (a note hit,
// a landing on a platform, the death, the win) and to the score system (a star earned), and plays
// the matching sound from its start on an AudioSource of its own, one source per sound, so that a
// sound cuts off only an earlier play of itself. The sources are plain voices of the engine's
// mixer: they never touch the music's source, so the music clock does not move for them.
// A sound whose file is missing (SoundEffect gives null) is left out silently.
// Its sources take the player's effects volume (SettingsVolume).
// Does not: play the closing screens' sounds.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace rr {

class GameplayComposer;
class PlayerScoreSystem;
enum class TriggerType : std::int32_t;

class LevelSounds final : public engine::Component {
    RR_COMPONENT(LevelSounds)
public:
    LevelSounds() = default;
    LevelSounds(const LevelSounds& other);  // the references; a copy listens on its own

    GameplayComposer* gameplayComposer = nullptr;  ///< reaches the runner's events
    PlayerScoreSystem* scoreSystem = nullptr;

    // What the listeners do (public so that each can be checked on its own).
    void OnPlayerEnterTrigger(TriggerType type);
    void OnStarChanged(std::int32_t stars);
    void OnPlayerDeath();
    void OnWin();

    /// How many times the sound `name` has started; 0 for a sound without a file.
    int playCount(std::string_view name) const;
    /// The source of the sound `name` (made in Awake); null before, or without its file.
    engine::AudioSource* source(std::string_view name) const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    struct Voice {
        std::string_view name;
        std::shared_ptr<const engine::AudioClip> clip;
        engine::AudioSource* source = nullptr;
        int plays = 0;
    };
    void Play(std::string_view name);
    const Voice* Find(std::string_view name) const;

    std::vector<Voice> voices_;
    std::int32_t stars_ = 0;  // the last star count heard: a re-announcement after a revive is silent
    std::vector<engine::ScopedConnection> listening_;
};

}  // namespace rr
