#pragma once
// MusicSystem: the music clock. It plays the song and turns the audio position into the level's
// place in the song: the index of the first note the music has not passed yet. Each time that
// index moves it announces it with the music time; at the end of the song it fades the music out
// over the end padding.
// The index follows what the audio source has played, not the game clock, and never goes back.
// Does not: move the track (the composer does, following this clock), or undo a fade.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/SingletonMono.h"

namespace engine {
class AudioSource;
}

namespace rr {

struct MapSetting;

class MusicSystem : public SingletonMono<MusicSystem> {
    RR_COMPONENT(MusicSystem)

public:
    /// Plays the song; its position in seconds is the music time. Set by the scene.
    engine::Ref<engine::AudioSource> music;
    /// The music time, every frame while the music plays and on every forced update. Listeners run
    /// in the order they were added.
    engine::Event<float> OnMusicTimeChanged;
    /// (note index, music time) when the index moves, and on every forced update.
    engine::Event<int, float> OnMusicNoteIndexChanged;
    /// Seconds of music after the last note, set by the composer; the fade takes this long.
    float endTimePadding = 0.0f;

    int CurrentMusicNoteIndex() const { return _musicNoteIndexAtMusicTime; }
    int GetNoteIndex() const { return _musicNoteIndexAtMusicTime; }

    /// The song's clip goes to the audio source.
    void LoadWithSetting(const MapSetting& mapSetting);
    /// Moves the music to `time` seconds, ready to play from there, and announces it.
    void SetTime(float time);
    /// Announces the music time and note index whether or not they changed.
    void ForceUpdate();
    /// Starts the music from its position, unless it is playing.
    void PlayMusic();
    /// Resumes paused music, unless it is playing (the composer resumes a pause with PlayMusic).
    void UnPauseMusic();
    void PauseMusic();
    void StopMusic();
    /// The music time, seconds; 0 without an audio source.
    float GetTime() const;
    /// The music time in double, as the device has played it: the clock the track follows.
    double GetPreciseTime() const;
    /// True while the music plays (not paused, stopped or run out).
    bool IsPlaying() const;
    /// The runner won: fade the music out over endTimePadding (at once when it is 0; not at all when
    /// it is negative).
    void OnPlayerWin();
    /// Moves the index past every note whose time the music has passed and announces it if it moved
    /// or `force` is set. A note exactly at the music time is not passed yet.
    void UpdateNoteIndex(bool force);

    /// Volume lost per second while fading; not above 0 while there is no fade.
    float fadeOutSpeed() const { return _fadeOutSpeed; }

protected:
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    int _musicNoteIndexAtMusicTime = 0;
    float _fadeOutSpeed = -1.0f;
};

}  // namespace rr
