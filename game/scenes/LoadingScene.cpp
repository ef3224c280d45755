#include "game/scenes/LoadingScene.h"

#include "engine/core/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/CoverLoadingPresenter.h"
#include "game/app/DependenciesAwaitor.h"
#include "game/app/LoadHomeSceneAfterLoadingCompleted.h"
#include "game/app/SimpleSceneLoader.h"
#include "game/app/FirebaseFetcher.h"
#include "game/app/FirebaseManager.h"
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
#include "game/ui/home/OnScreenMessagePresenter.h"
#include "game/scenes/GameComponents.h"

#include <string>
#include <utility>

namespace rr::scenes {
namespace {

// A run-wide service on an object of its own, named after it and kept across scene switches —
// unless the run already has one (the loading scene built again).
template <class T>
void Persistent() {
    if (!engine::Engine::current().FindObjectsOfType<T>().empty()) return;
    engine::GameObject& object = engine::GameObject::Create(std::string(T::kTypeName));
    object.AddComponent<T>();
    engine::DontDestroyOnLoad(object);
}

// The full-screen cover that hides scene switches, kept across them with its presenter.
void Cover() {
    if (!engine::Engine::current().FindObjectsOfType<CoverLoadingPresenter>(true).empty()) return;
    engine::GameObject& cover = engine::GameObject::Create("CoverLoading");
    auto& rect = cover.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    cover.AddComponent<engine::Image>().color = {0.08f, 0.08f, 0.12f, 1.0f};
    auto& group = cover.AddComponent<engine::CanvasGroup>();
    // Made inactive so that its scene reference is set before it wakes (and hides the cover).
    cover.SetActive(false);
    cover.AddComponent<CoverLoadingPresenter>().canvasGroup = &group;
    cover.SetActive(true);
    engine::DontDestroyOnLoad(cover);
}

}  // namespace

LoadingSceneObjects BuildLoadingScene() {
    // Storage first: the data holders look it up when they are made.
    Persistent<PlayerPrefsStorage>();
    Persistent<MemoryStorage>();
    Persistent<AnalyticService>();
    Persistent<FirebaseManager>();
    Persistent<AdsSystem>();
    Persistent<PurchaseSystem>();
    Persistent<SimpleSceneLoader>();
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

    engine::GameObject& canvas = engine::GameObject::Create("LoadingCanvas");
    engine::GameObject& label = engine::GameObject::Create("LoadingText", &canvas.transform());
    built.label = &label.AddComponent<engine::Text>();
    // Made inactive so that its scene references are set before it wakes.
    engine::GameObject& presenterObject = engine::GameObject::Create("LoadingPresenter", &canvas.transform());
    presenterObject.SetActive(false);
    built.presenter = &presenterObject.AddComponent<LoadingPresenter>();
    built.presenter->dependenciesAwaitor = built.awaitor;
    built.presenter->txtPercent = built.label;
    presenterObject.SetActive(true);

    engine::GameObject& messages = engine::GameObject::Create("OnScreenMessages", &canvas.transform());
    messages.AddComponent<OnScreenMessagePresenter>().canvas = &canvas;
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
