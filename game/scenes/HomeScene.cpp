#include "game/scenes/HomeScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScrollList.h"
#include "game/app/SceneName.h"
#include "game/core/SingletonMono.h"
#include "game/data/PlayerData.h"
#include "game/scenes/HomeSceneBindings.h"
#include "game/scenes/GemEffect.h"
#include "game/scenes/HomeCollectionScreens.h"
#include "game/scenes/OnScreenMessages.h"
#include "game/scenes/HomeSceneNames.h"
#include "game/scenes/HomeStage.h"
#include "game/ui/gems/VFXGemSplitter.h"
#include "game/ui/shared/OnScreenMessagePresenter.h"
#include "game/ui/character/SelectCharacterViewController.h"
#include "game/ui/shop/ShopScrollViewcontroller.h"
#include "game/scenes/ScreenTemplates.h"
#include "game/ui/home/HomeScrollViewController.h"

#include <stdexcept>
#include <string>

namespace rr::scenes {
HomeSceneObjects BuildHomeScene() {
    if (!SingletonMono<PlayerData>::Instance()) throw std::runtime_error("the home scene needs the player data loaded");
    HomeSceneObjects built;

    // The 3D stage behind the interface: the current song's strip and the dancing character.
    const HomeStage stage = BuildHomeStage();
    built.camera = stage.camera;
    built.background = stage.background;
    built.character = stage.character;

    // The gem burst that flies won gems to the header's counter: before the screens, whose counter
    // finds it when it wakes.
    built.gemSplitter = &BuildGemSplitter();

    engine::GameObject& canvas = CopyScreens("HomeScreens", nullptr);
    if (canvas.name() != kHomeCanvasName) throw std::runtime_error("the home screens' root is not \"HomeCanvas\"");
    built.songListSource = &ScreenPart<HomeScrollViewController>(canvas, "");
    built.songList = &ScreenPart<engine::ScrollList>(canvas, "SongList");

    // Over the home screen: the character and shop screens, hidden until asked for.
    built.characterScreen = &BuildSelectCharacterScreen(canvas.transform());
    built.shop = &BuildShopScreen(canvas.transform());
    // The toasts, over everything.
    built.messages = &BuildOnScreenMessages(canvas.transform());

    engine::GameObject& bindingsObject = engine::GameObject::Create("HomeSceneBindings");
    // Its references are set before it wakes.
    bindingsObject.SetActive(false);
    built.bindings = &bindingsObject.AddComponent<HomeSceneBindings>();
    built.bindings->songList = built.songListSource;
    built.bindings->shop = built.shop;
    bindingsObject.SetActive(true);
    return built;
}

void RegisterHomeScene(engine::Engine& engine, std::function<void(const HomeSceneObjects&)> onBuilt) {
    engine.scenes().Register(std::string(kHomeSceneName), [onBuilt = std::move(onBuilt)] {
        const HomeSceneObjects made = BuildHomeScene();
        if (onBuilt) onBuilt(made);
    });
}

}  // namespace rr::scenes
