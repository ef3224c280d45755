/*
 * Picks a song's map setting on waking, builds its decoration strip and starts its music, then
 * slides the strip a little each frame. The setting comes from the scene or, failing that, from
 * the player's current song, and without either the setup ends before anything is built or played.
 * Tiles that leave the catcher are handed to the map generator. A later change of setting goes
 * through the same music routine as the first start.
 */
#include "game/ui/home/HomeScreenBackgroundPresenter.h"

#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/Development.h"
#include "game/core/SingletonMono.h"
#include "game/data/PlayerData.h"
#include "game/data/SongContent.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MapSetting.h"
#include "game/player/NoteCatcher.h"
#include "game/song/SongData.h"

namespace rr {

void HomeScreenBackgroundPresenter::Fields(engine::FieldVisitor& v) {
    v.Field("speed", speed);
    v.Reference("mapGenerator", mapGenerator);
    v.Reference("audioCurrentSong", audioCurrentSong);
    v.Reference("noteCatcher", noteCatcher);
}

void HomeScreenBackgroundPresenter::Awake() {
    Development::Log("HomeScreenBackgroundPresenter Awake");
    // A setting assigned beforehand wins; the player's current song is looked up only when none is
    // there.
    if (!mapSetting) {
        auto* playerData = SingletonMono<PlayerData>::Instance();
        const SongPlayData* song = playerData ? playerData->currentSongPlayData.get() : nullptr;
        if (song && song->songSetting) {
            mapSetting = song->songSetting;
            Development::Log("SongPlayData Loaded: " + (song->songContent ? song->songContent->title : mapSetting->name));
        }
    }
    if (!mapSetting) {
        Development::Log("HomeScreenBackgroundPresenter: there is no song to show", LogType::Warning);
        return;
    }
    // The builder reads the song's notes even for a strip (to know it has not run out of them).
    if (SongData* songData = SongData::Instance(); songData && mapSetting->songData)
        songData->LoadSong(mapSetting->songData->text());
    // The loop flag, setting and theme are assigned before the build call, so the generator has
    // them when it lays the strip.
    if (MapGenerator* generator = mapGenerator.get()) {
        generator->isLoop = true;
        generator->setting = mapSetting.get();
        generator->themeSetting = themeSetting;
        generator->BuildMapWithDecoratorOnly();
        if (NoteCatcher* catcher = noteCatcher.get()) {
            // The listener holds a Ref rather than the raw pointer and checks it on each call,
            // because the catcher may raise its event after the generator is gone.
            const engine::Ref<MapGenerator> target(generator);
            catcher->OnDecoratorLeaveCatcher.AddListener([target](engine::BoxCollider& collider) {
                if (MapGenerator* g = target.get()) g->OnDecoratorLeaveCatcher(collider);
            });
        }
    }
    PlayMusic();
}

void HomeScreenBackgroundPresenter::Update() {
    // Scaling by deltaTime keeps the drift independent of frame rate: at speed 1, a 0.02 s frame
    // moves the strip 0.02 units. World space keeps the direction fixed even if the generator is
    // rotated.
    if (MapGenerator* generator = mapGenerator.get())
        generator->transform().Translate({0.0f, 0.0f, -speed * engine::Time::deltaTime()}, engine::Space::World);
}

void HomeScreenBackgroundPresenter::UpdateMapSetting(std::shared_ptr<const MapSetting> setting) {
    mapSetting = std::move(setting);
    // Stopped here because PlayMusic returns early for a setting that is empty or has no music,
    // and the old song would otherwise play on.
    if (engine::AudioSource* audio = audioCurrentSong.get()) audio->Stop();
    PlayMusic();
}

void HomeScreenBackgroundPresenter::OnDestroy() {
    if (engine::AudioSource* audio = audioCurrentSong.get()) audio->Stop();
    if (NoteCatcher* catcher = noteCatcher.get()) catcher->OnDecoratorLeaveCatcher.RemoveAllListeners();
}

void HomeScreenBackgroundPresenter::PlayMusic() {
    engine::AudioSource* audio = audioCurrentSong.get();
    if (!audio || !mapSetting || !mapSetting->music) return;
    audio->setClip(mapSetting->music);
    audio->setLoop(true);
    audio->Play();
}

}  // namespace rr
