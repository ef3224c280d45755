#include "game/gameplay/MusicSystem.h"

#include "engine/core/Fields.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/gameplay/MapSetting.h"
#include "game/song/SongData.h"

#include <cmath>
#include <limits>

namespace rr {

void MusicSystem::LoadWithSetting(const MapSetting& mapSetting) {
    if (auto* source = music.get()) source->setClip(mapSetting.music);
}

void MusicSystem::SetTime(float time) {
    if (auto* source = music.get()) {
        // Start and pause at once: the next start plays from here.
        source->SetTime(time);
        source->Play();
        source->Pause();
    }
    ForceUpdate();
}

void MusicSystem::ForceUpdate() {
    OnMusicTimeChanged.Invoke(GetTime());
    UpdateNoteIndex(true);
}

void MusicSystem::PlayMusic() {
    if (IsPlaying()) return;
    if (auto* source = music.get()) source->Play();
    ForceUpdate();
}

void MusicSystem::UnPauseMusic() {
    if (IsPlaying()) return;
    if (auto* source = music.get()) source->UnPause();
    ForceUpdate();
}

void MusicSystem::PauseMusic() {
    if (IsPlaying()) music->Pause();
}

void MusicSystem::StopMusic() {
    if (IsPlaying()) music->Stop();
}

float MusicSystem::GetTime() const {
    const auto* source = music.get();
    return source ? source->time() : 0.0f;
}

double MusicSystem::GetPreciseTime() const {
    const auto* source = music.get();
    return source ? source->preciseTime() : 0.0;
}

void MusicSystem::OnPlayerWin() {
    if (endTimePadding == 0.0f) {
        // No music left to fade over: silence it now rather than divide by zero.
        _fadeOutSpeed = std::numeric_limits<float>::infinity();
        if (auto* source = music.get()) source->setVolume(0.0f);
        return;
    }
    // From the volume the music plays at (the player's setting) to silence over the padding.
    const auto* source = music.get();
    _fadeOutSpeed = (source ? source->volume() : 1.0f) / endTimePadding;
}

void MusicSystem::UpdateNoteIndex(bool force) {
    const SongData* song = SongData::Instance();
    const int noteCount = song ? static_cast<int>(song->notes.size()) : 0;
    const float time = GetTime();
    bool moved = false;
    while (_musicNoteIndexAtMusicTime < noteCount &&
           time > song->notes[static_cast<std::size_t>(_musicNoteIndexAtMusicTime)].time) {
        ++_musicNoteIndexAtMusicTime;
        moved = true;
    }
    if (force || moved) OnMusicNoteIndexChanged.Invoke(_musicNoteIndexAtMusicTime, time);
}

void MusicSystem::Update() {
    if (!IsPlaying()) return;  // paused or stopped music announces nothing
    OnMusicTimeChanged.Invoke(GetTime());
    UpdateNoteIndex(false);
    if (_fadeOutSpeed > 0.0f) {
        auto& source = *music;
        // An endless speed (no padding) is silence, also in a frame of length 0.
        source.setVolume(std::isinf(_fadeOutSpeed) ? 0.0f : source.volume() - _fadeOutSpeed * engine::Time::deltaTime());
    }
}

void MusicSystem::Fields(engine::FieldVisitor& v) {
    v.Reference("music", music);
}

bool MusicSystem::IsPlaying() const {
    const auto* source = music.get();
    return source && source->isPlaying();
}

}  // namespace rr
