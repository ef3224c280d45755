#include "game/scenes/HomeScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "game/app/SceneName.h"
#include "game/core/SingletonMono.h"
#include "game/data/PlayerData.h"
#include "game/scenes/HomeSceneBindings.h"
#include "game/scenes/HomeSceneNames.h"
#include "game/scenes/ScreenTemplates.h"
#include "game/ui/home/HomeScrollViewController.h"

#include <stdexcept>
#include <string>

namespace rr::scenes {
namespace {

// The stage is seen from the front, a little above; a dusk sky until the stage's backdrop is in.
constexpr glm::vec3 kCameraPosition{0.0f, 1.6f, -6.0f};
constexpr glm::vec3 kCameraAngles{8.0f, 0.0f, 0.0f};
constexpr glm::vec4 kSky{0.18f, 0.12f, 0.34f, 1.0f};

// The list's own parts: the list object is its viewport and "Content" holds the cells. Made here
// while the template reader does not know the list; a family that carries one keeps its own.
void AddSongList(engine::GameObject& screens) {
    engine::Transform* listPart = screens.transform().Find("SongList");
    engine::Transform* contentPart = screens.transform().Find("SongList/Content");
    if (!listPart || !contentPart) throw std::runtime_error("the home screens have no \"SongList/Content\"");
    engine::GameObject& listObject = listPart->gameObject();
    engine::ScrollList* list = listObject.GetComponent<engine::ScrollList>();
    if (!list) list = &listObject.AddComponent<engine::ScrollList>();
    list->viewport = listObject.GetComponent<engine::RectTransform>();
    list->content = contentPart->gameObject().GetComponent<engine::RectTransform>();
    ScreenPart<HomeScrollViewController>(screens, "").scrollList = list;
}

}  // namespace

HomeSceneObjects BuildHomeScene() {
    if (!SingletonMono<PlayerData>::Instance()) throw std::runtime_error("the home scene needs the player data loaded");
    HomeSceneObjects built;

    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.transform().setPosition(kCameraPosition);
    cameraObject.transform().setEulerAngles(kCameraAngles);
    built.camera = &cameraObject.AddComponent<engine::Camera>();
    built.camera->backgroundColor = kSky;

    // ---- the lead adds here: the 3D stage (background strip and the home character) ----

    engine::GameObject& canvas = CopyScreens("HomeScreens", nullptr, AddSongList);
    if (canvas.name() != kHomeCanvasName) throw std::runtime_error("the home screens' root is not \"HomeCanvas\"");
    built.songListSource = &ScreenPart<HomeScrollViewController>(canvas, "");
    built.songList = &ScreenPart<engine::ScrollList>(canvas, "SongList");

    // ---- the lead adds here: the gem burst (VFXGemSplitter), the toast presenter, and the
    // character and shop screens (their builders come with them) ----

    engine::GameObject& bindingsObject = engine::GameObject::Create("HomeSceneBindings");
    // Set before it wakes; the shop screen's builder sets openShop.
    bindingsObject.SetActive(false);
    built.bindings = &bindingsObject.AddComponent<HomeSceneBindings>();
    built.bindings->songList = built.songListSource;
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
