#include "game/scenes/GameplayScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/LevelSounds.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/data/ObjectTemplateDatabase.h"
#include "game/data/PlayerData.h"
#include "game/data/SongPlayData.h"
#include "game/data/SongContent.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/gameplay/GameplayReloader.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/MapSettingLoader.h"
#include "game/gameplay/MusicSystem.h"
#include "game/settings/SettingsService.h"
#include "game/settings/SettingsVolume.h"
#include "game/gameplay/PubSubManager.h"
#include "game/player/NoteCatcher.h"
#include "game/player/PlayerScoreSystem.h"
#include "game/scenes/GameplaySceneBindings.h"
#include "game/scenes/GemEffect.h"
#include "game/scenes/GameplayScreens.h"
#include "game/scenes/SceneTheme.h"
#include "game/scenes/ThemeLook.h"
#include "game/song/TextSongData.h"

#include <stdexcept>

namespace rr::scenes {
namespace {

// Where the camera watches from: behind and above the runner, looking down the track.
constexpr glm::vec3 kCameraPosition{0.0f, 4.2f, -6.5f};
constexpr glm::vec3 kCameraAngles{22.0f, 0.0f, 0.0f};
// The note catcher stands behind the runner, clear of the runner's box (depth -0.5 to 0.5), tall
// enough to meet the notes above the track and the decoration tiles' markers below it.
constexpr glm::vec3 kCatcherPosition{0.0f, -4.0f, -4.0f};
constexpr glm::vec3 kCatcherSize{60.0f, 20.0f, 1.0f};

ObjectTemplateDatabase& Templates() {
    auto* templates = SingletonMono<ObjectTemplateDatabase>::Instance();
    if (!templates) throw std::runtime_error("the gameplay scene needs the object templates loaded");
    return *templates;
}

engine::GameObject& TemplateNamed(const char* name) {
    engine::GameObject* found = Templates().GetResource(name).get();
    if (!found) throw std::runtime_error(std::string("the gameplay scene needs the template \"") + name + "\"");
    return *found;
}

}  // namespace

std::string ThemeNameForSong(int songID) { return songID % 2 == 0 ? "Meadow" : "Night"; }

SceneTheme& MakeSongTheme(const PlayerData& playerData) {
    const int songID = playerData.currentSongPlayData && playerData.currentSongPlayData->songContent
                           ? playerData.currentSongPlayData->songContent->songID
                           : 0;
    const std::string name = ThemeNameForSong(songID);
    AssetLookup lookup;
    lookup.objectTemplate = [](const std::string& n) { return Templates().GetResource(n); };
    SceneTheme& holder = engine::GameObject::Create("Theme").AddComponent<SceneTheme>();
    holder.theme = MapSettingLoader::LoadShippedTheme(engine::Engine::current().streamingAssetsPath(), name, lookup);
    const ThemeLook& look = ThemeLookFor(name);
    ApplyThemeLook(look);
    holder.uiAccent = look.uiAccent;
    return holder;
}

GameplayComposer* CurrentComposer() {
    // Looked up without making one (the single-instance accessor would make a hidden reloader when
    // asked outside the gameplay scene), and kept until it goes.
    static engine::Ref<GameplayReloader> found;
    if (!found) found = engine::Engine::current().FindObjectOfType<GameplayReloader>();
    GameplayReloader* reloader = found.get();
    engine::GameObject* gameplay = reloader ? reloader->current() : nullptr;
    return gameplay ? gameplay->GetComponent<GameplayComposer>() : nullptr;
}

GameplaySceneObjects BuildGameplayScene() {
    auto* playerData = SingletonMono<PlayerData>::Instance();
    if (!playerData) throw std::runtime_error("the gameplay scene needs the player data loaded");
    GameplaySceneObjects built;

    // The song's notes, for this scene (the composer loads them).
    // The song's audio starts decoding with the scene, on the clip's worker, ahead of the play
    // position; the clip keeps what it decoded, so a revive or a restart never decodes again.
    if (playerData->currentSongPlayData && playerData->currentSongPlayData->songSetting &&
        playerData->currentSongPlayData->songSetting->music)
        playerData->currentSongPlayData->songSetting->music->Prepare();

    if (!engine::Engine::current().FindObjectOfType<SongData>(true))
        engine::GameObject::Create("SongData").AddComponent<TextSongData>();
    SceneTheme& theme = MakeSongTheme(*playerData);

    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.transform().setPosition(kCameraPosition);
    cameraObject.transform().setEulerAngles(kCameraAngles);
    built.camera = &cameraObject.AddComponent<engine::Camera>();
    CameraFollow& follow = cameraObject.AddComponent<CameraFollow>();

    // ---- the gameplay object template ----
    engine::GameObject& gameplay = engine::GameObject::CreateTemplate("Gameplay");
    GameplayComposer& composer = gameplay.AddComponent<GameplayComposer>();
    // The player's audio offset: the track follows the music as the player hears it.
    composer.SetAudioOffset(SettingsService::Current().audioOffsetMs / 1000.0);

    engine::GameObject& generatorObject = engine::GameObject::CreateTemplate("MapGenerator", &gameplay.transform());
    MapGenerator& generator = generatorObject.AddComponent<MapGenerator>();
    generator.objectTemplates = &Templates();
    generator.beginTriggerTemplate = &TemplateNamed("BeginTrigger");
    generator.winTriggerTemplate = &TemplateNamed("WinTrigger");
    generator.stopTriggerTemplate = &TemplateNamed("StopTrigger");

    engine::GameObject& musicObject = engine::GameObject::CreateTemplate("MusicSystem", &gameplay.transform());
    MusicSystem& music = musicObject.AddComponent<MusicSystem>();
    music.music = &musicObject.AddComponent<engine::AudioSource>();
    musicObject.AddComponent<SettingsVolume>().channel = SettingsVolume::Channel::Music;  // the player's music volume

    engine::GameObject& scoreObject = engine::GameObject::CreateTemplate("PlayerScoreSystem", &gameplay.transform());
    PlayerScoreSystem& score = scoreObject.AddComponent<PlayerScoreSystem>();

    engine::GameObject& catcherObject = engine::GameObject::CreateTemplate("NoteCatcher", &gameplay.transform());
    catcherObject.transform().setLocalPosition(kCatcherPosition);
    NoteCatcher& catcher = NoteCatcher::AddWithVolume(catcherObject, kCatcherSize);

    // The gem burst that flies the wheel's gems to its counter: a scene object, made before the
    // screens, whose counter finds it when each level's copy wakes.
    BuildGemSplitter();
    GameplayScreens screens = BuildGameplayScreens(gameplay, theme.uiAccent);

    engine::GameObject& wiringObject = engine::GameObject::CreateTemplate("PubSubManager", &gameplay.transform());
    PubSubManager& wiring = wiringObject.AddComponent<PubSubManager>();
    wiring.noteCatcher = &catcher;
    wiring.scoreSystem = &score;
    wiring.gameUIPresenter = screens.gameUIPresenter;
    wiring.gameplayComposer = &composer;
    wiring.mapGenerator = &generator;
    wiring.musicSystem = &music;

    // After the wiring, so the runner exists when the sounds start listening.
    engine::GameObject& soundsObject = engine::GameObject::CreateTemplate("LevelSounds", &gameplay.transform());
    LevelSounds& levelSounds = soundsObject.AddComponent<LevelSounds>();
    levelSounds.gameplayComposer = &composer;
    levelSounds.scoreSystem = &score;

    composer.themeSetting = &theme.theme;
    composer.mainCamera = built.camera;
    composer.mapGenerator = &generator;
    composer.musicSystem = &music;
    composer.gamePresenter = screens.gameUIPresenter;
    composer.playerScoreSystem = &score;
    composer.inputNoteIndex = screens.inputNoteIndex;
    composer.cameraFollow = &follow;

    auto& bindings = gameplay.AddComponent<GameplaySceneBindings>();
    bindings.composer = &composer;
    bindings.fastForwardButton = screens.fastForwardButton->GetComponent<engine::Button>();
    bindings.goHomeButton = screens.goHomeButton->GetComponent<engine::Button>();
    bindings.endGamePresenter = screens.gameUIPresenter->endGamePresenter.get();
    bindings.revivePresenter = screens.gameUIPresenter->revivePresenter.get();

    // ---- the reloader, and the first level ----
    engine::GameObject& reloaderObject = engine::GameObject::Create("GameplayReloader");
    built.reloader = &reloaderObject.AddComponent<GameplayReloader>();
    built.reloader->gameplayTemplate = &gameplay;
    built.reloader->ownsTemplate = true;
    built.reloader->CreateGameplay();
    return built;
}

void RegisterGameplayScene(engine::Engine& engine, std::function<void(const GameplaySceneObjects&)> onBuilt) {
    engine.scenes().Register(std::string(kGameplaySceneName), [onBuilt = std::move(onBuilt)] {
        const GameplaySceneObjects made = BuildGameplayScene();
        if (onBuilt) onBuilt(made);
    });
}

}  // namespace rr::scenes
