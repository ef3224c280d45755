#include "game/scenes/HomeStage.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/SingletonMono.h"
#include "game/data/AnimationDatabase.h"
#include "game/data/ObjectTemplateDatabase.h"
#include "game/data/PlayerData.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MapSetting.h"
#include "game/player/NoteCatcher.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/SceneTheme.h"
#include "game/song/TextSongData.h"
#include "game/ui/home/HomeCharacterPresenter.h"
#include "game/ui/home/HomeScreenBackgroundPresenter.h"

#include <stdexcept>

namespace rr::scenes {
namespace {

// The character stands at the origin on the strip's ground, facing the camera at -z. The camera
// looks down past it, so that it stands in the upper middle of the picture with the strip behind
// it rising to the horizon near the top (under the screen's header); the song list covers the
// ground in front of its feet.
constexpr glm::vec3 kCameraPosition{0.0f, 4.0f, -10.0f};
constexpr glm::vec3 kCameraAngles{26.0f, 0.0f, 0.0f};
constexpr float kCameraFieldOfView = 50.0f;
// The tiles' ground lies 1.25 below their origin: the strip is raised so that it is at height 0.
// Its first tile starts just behind the catcher, so every tile passes it and comes back round.
constexpr glm::vec3 kStripPosition{0.0f, 1.25f, 32.0f};
constexpr float kStripSpeed = 4.0f;  // track units per second: a slow drift, the level runs at 10
// Behind the camera, where a tile that has left it is out of sight; deep enough to meet the tiles'
// markers below their ground.
constexpr glm::vec3 kCatcherPosition{0.0f, -4.0f, -11.5f};
constexpr glm::vec3 kCatcherSize{60.0f, 20.0f, 1.0f};
// The clips the character dances: the victory and idle ones.
constexpr const char* kDanceClips[] = {"Idle", "VictoryCheer", "VictoryHop", "VictorySpin"};

template <class T>
T& Loaded(const char* what) {
    T* found = SingletonMono<T>::Instance();
    if (!found) throw std::runtime_error(std::string("the home stage needs the ") + what + " loaded");
    return *found;
}

}  // namespace

HomeStage BuildHomeStage() {
    PlayerData& playerData = Loaded<PlayerData>("player data");
    ObjectTemplateDatabase& templates = Loaded<ObjectTemplateDatabase>("object templates");
    AnimationDatabase& clips = Loaded<AnimationDatabase>("animations");
    HomeStage built;

    // The music starts decoding with the scene (on the clip's worker), not when it first plays.
    if (playerData.currentSongPlayData && playerData.currentSongPlayData->songSetting &&
        playerData.currentSongPlayData->songSetting->music)
        playerData.currentSongPlayData->songSetting->music->Prepare();
    if (!engine::Engine::current().FindObjectOfType<SongData>(true))
        engine::GameObject::Create("SongData").AddComponent<TextSongData>();
    SceneTheme& theme = MakeSongTheme(playerData);

    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.transform().setPosition(kCameraPosition);
    cameraObject.transform().setEulerAngles(kCameraAngles);
    built.camera = &cameraObject.AddComponent<engine::Camera>();
    built.camera->fieldOfView = kCameraFieldOfView;

    // Built asleep, woken whole once every reference is set: the presenters start when woken.
    engine::GameObject& stage = engine::GameObject::Create("HomeStage");
    stage.SetActive(false);

    engine::GameObject& generatorObject = engine::GameObject::Create("MapGenerator", &stage.transform());
    generatorObject.transform().setPosition(kStripPosition);
    MapGenerator& generator = generatorObject.AddComponent<MapGenerator>();
    generator.objectTemplates = &templates;

    engine::GameObject& catcherObject = engine::GameObject::Create("NoteCatcher", &stage.transform());
    catcherObject.transform().setPosition(kCatcherPosition);
    NoteCatcher& catcher = NoteCatcher::AddWithVolume(catcherObject, kCatcherSize);

    engine::GameObject& musicObject = engine::GameObject::Create("HomeMusic", &stage.transform());
    engine::AudioSource& music = musicObject.AddComponent<engine::AudioSource>();

    engine::GameObject& backgroundObject = engine::GameObject::Create("HomeScreenBackground", &stage.transform());
    built.background = &backgroundObject.AddComponent<HomeScreenBackgroundPresenter>();
    built.background->speed = kStripSpeed;
    built.background->themeSetting = &theme.theme;
    built.background->mapGenerator = &generator;
    built.background->audioCurrentSong = &music;
    built.background->noteCatcher = &catcher;

    engine::GameObject& characterObject = engine::GameObject::Create("HomeCharacter", &stage.transform());
    engine::GameObject& standObject = engine::GameObject::Create("CharacterStand", &characterObject.transform());
    standObject.transform().setEulerAngles({0.0f, 180.0f, 0.0f});
    built.character = &characterObject.AddComponent<HomeCharacterPresenter>();
    built.character->contentTransform = &standObject.transform();
    for (const char* name : kDanceClips)
        if (engine::AnimationClipPtr clip = clips.GetResource(name)) built.character->listAnimDance.push_back(clip);

    stage.SetActive(true);
    return built;
}

}  // namespace rr::scenes
