#include "game/scenes/LoadingScene.h"

#include "engine/core/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/app/CoverLoadingPresenter.h"
#include "game/app/DependenciesAwaitor.h"
#include "game/app/LoadHomeSceneAfterLoadingCompleted.h"
#include "game/app/SimpleSceneLoader.h"
#include "game/audio/ButtonSounds.h"
#include "game/app/FirebaseFetcher.h"
#include "game/app/DoOnMainThread.h"
#include "game/app/FirebaseManager.h"
#include "game/app/GameInitialManager.h"
#include "game/devtools/GameConsoleCommands.h"
#include "game/devtools/console/DeveloperConsole.h"
#include "game/app/LoadingPresenter.h"
#include "game/data/AnimationDatabase.h"
#include "game/data/GachaSystem.h"
#include "game/data/GameSettingLoader.h"
#include "game/data/JsonFileDatabase.h"
#include "game/data/MapSettingDatabase.h"
#include "game/data/MemoryStorage.h"
#include "game/data/ObjectTemplateDatabase.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerPrefsStorage.h"
#include "game/data/PurchaseSystem.h"
#include "game/data/ShopData.h"
#include "game/data/SpriteDatabase.h"
#include "game/services/AdsSystem.h"
#include "game/services/AnalyticService.h"
#include "game/services/AppsFlyerService.h"
#include "game/services/UserPropertiesTracker.h"
#include "game/services/ads/AdHelper.h"
#include "game/services/crosspromo/InHouseCrossPromotionHelper.h"
#include "game/resources/AssetBundleSystem.h"
#include "game/resources/ResourceLoaderManager.h"
#include "game/ui/crosspromo/CrossPromotionPresenter.h"
#include "game/services/analytics/AnalyticsStoreService.h"
#include "game/ui/ads/AdCardPresenter.h"
#include "game/scenes/GameComponents.h"
#include "game/scenes/ScreenTemplates.h"
#include "game/settings/SettingsService.h"
#include "game/ui/calibration/CalibrationPresenter.h"
#include "game/ui/settings/SettingsScreen.h"
#include "game/scenes/GameplayScene.h"
#include "game/gameplay/GameplayComposer.h"

#include <string>
#include <utility>

namespace rr::scenes {
namespace {

// A run-wide service on an object of its own, named after it and kept across scene switches —
// unless the run already has one (the loading scene built again).
// Returns the new service, or null when there was one already.
template <class T>
T* Persistent() {
    if (!engine::Engine::current().FindObjectsOfType<T>().empty()) return nullptr;
    engine::GameObject& object = engine::GameObject::Create(std::string(T::kTypeName));
    T& made = object.AddComponent<T>();
    engine::DontDestroyOnLoad(object);
    return &made;
}

// A promotion's picture: a shipped one ("bundle:" and its name in the asset bundle) as it is, any
// other through the picture cache (with a copy on disk), named for the interface's images.
void PromotionPicture(const std::string& url, CrossPromotionPresenter::SpriteCallback done) {
    static constexpr std::string_view kShipped = "bundle:";
    if (url.starts_with(kShipped)) return done(url.substr(kShipped.size()));
    ResourceLoaderManager::Instance().DownloadSpriteDefault(
        url,
        [url, done = std::move(done)](const ResourceLoaderManager::SpriteRef& sprite) {
            done(ResourceLoaderManager::Instance().NamePicture(url, sprite));
        },
        /*cacheLocal=*/true);
}

// The full-screen cover that hides scene switches, kept across them with its presenter.
void Cover() {
    if (!engine::Engine::current().FindObjectsOfType<CoverLoadingPresenter>(true).empty()) return;
    try {
        engine::DontDestroyOnLoad(CopyScreens("LoadingCover", nullptr));
    } catch (const std::exception& e) {
        // Scene switches then happen uncovered; the loading itself goes on.
        engine::Log::Error(std::string("The loading cover cannot be built: ") + e.what());
    }
}

}  // namespace

LoadingSceneObjects BuildLoadingScene() {
    // Storage first: the data holders look it up when they are made.
    Persistent<PlayerPrefsStorage>();
    Persistent<MemoryStorage>();
    // The player's settings, read now so the first screen has them (made once for the run). A
    // change of the audio offset reaches a level in play too (its track then eases to the new
    // time); the settings screen's Calibrate opens the calibration screen, whose chosen offset is
    // stored at once.
    if (SettingsService* settings = Persistent<SettingsService>()) {
        settings->OnAudioOffsetChanged.AddListener([](std::int32_t ms) {
            if (GameplayComposer* composer = CurrentComposer()) composer->SetAudioOffset(ms / 1000.0);
        });
        if (SettingsScreen* screen = SettingsScreen::Instance()) {
            screen->calibrate = [] {
                CalibrationPresenter::Open(
                    [](int ms) {
                        if (SettingsService* service = SettingsService::Find()) service->SetAudioOffsetMs(ms);
                    },
                    SettingsService::Current().audioOffsetMs);
            };
        }
    }
    Persistent<UserPropertiesTracker>();
    Persistent<AnalyticService>();
    // The start-up services, before the loaders: the remote services' check is under way when
    // the fetch's loader asks for it.
    Persistent<DoOnMainThread>();
    if (FirebaseManager* firebase = Persistent<FirebaseManager>()) {
        firebase->enableFirebaseAnalytic = true;
        firebase->enableFirebaseCloudMessage = true;
        firebase->enableFirebaseRemoteConfig = true;
    }
    if (GameInitialManager* start = Persistent<GameInitialManager>()) {
        start->settingJson = GameInitialManager::LoadSettingJson(engine::Engine::current().streamingAssetsPath());
        start->gmCommand = &DeveloperConsole::Build();  // the developers' console, hidden at start
    }
    RegisterGameConsoleCommands();
    Persistent<AppsFlyerService>();
    // Behind the analytics legs made above; it starts after the start-up settings are read.
    Persistent<AnalyticsStoreService>();
    Persistent<AdsSystem>();
    Persistent<AdHelper>();
    Persistent<AdCardPresenter>();  // the ad on screen, above every scene
    Persistent<PurchaseSystem>();
    // The shipped asset bundle, read as the game starts; and the cross promotion, idle until
    // something (the developer console) initialises it, with its pictures through the picture cache.
    Persistent<AssetBundleSystem>();
    if (InHouseCrossPromotionHelper* promotion = Persistent<InHouseCrossPromotionHelper>())
        promotion->gameObject().AddComponent<CrossPromotionPresenter>().pictureLoader = PromotionPicture;
    Persistent<SimpleSceneLoader>();
    Persistent<ButtonSounds>();
    Cover();
    // The loaders, in the order the awaitor starts them; their data serves the whole run.
    Persistent<JsonFileDatabase>();
    Persistent<ObjectTemplateDatabase>();
    Persistent<AnimationDatabase>();
    Persistent<SpriteDatabase>();
    Persistent<FirebaseFetcher>();
    Persistent<MapSettingDatabase>();
    Persistent<ShopData>();
    Persistent<GachaSystem>();
    Persistent<GameSettingLoader>();
    Persistent<PlayerData>();

    LoadingSceneObjects built;
    engine::GameObject& awaitorObject = engine::GameObject::Create("DependenciesAwaitor");
    built.awaitor = &awaitorObject.AddComponent<DependenciesAwaitor>();
    // When every loader is done: the home scene, or the level for a player who never finished a song.
    awaitorObject.AddComponent<LoadHomeSceneAfterLoadingCompleted>();

    try {
        engine::GameObject& canvas = CopyScreens("LoadingScreens", nullptr, [&built](engine::GameObject& screens) {
            // The presenter follows the awaitor from the moment it wakes.
            ScreenPart<LoadingPresenter>(screens, "LoadingPresenter").dependenciesAwaitor = built.awaitor;
        });
        built.presenter = &ScreenPart<LoadingPresenter>(canvas, "LoadingPresenter");
        built.label = &ScreenPart<engine::Text>(canvas, "LoadingText");
    } catch (const std::exception& e) {
        // Without its screen the loading still runs, and the loaders say what else is missing.
        engine::Log::Error(std::string("The loading screen cannot be built: ") + e.what());
    }
    return built;
}

void RegisterLoadingScene(engine::Engine& engine, std::function<void(const LoadingSceneObjects&)> onBuilt) {
    // The object-template database reads the track's templates, whose components are the game's.
    RegisterGameComponents(engine.assets().components());
    engine.scenes().Register(std::string(kLoadingSceneName), [onBuilt = std::move(onBuilt)] {
        const LoadingSceneObjects made = BuildLoadingScene();
        if (onBuilt) onBuilt(made);
    });
}

}  // namespace rr::scenes
