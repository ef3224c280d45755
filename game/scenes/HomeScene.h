#pragma once
// The home scene: the 3D stage (the current song's strip, the dancing character, the camera), the
// home screens over it (the song list with its header), the character and shop screens over those,
// hidden until asked for, the gem burst that flies gems to the header's counter, the toasts, and the
// scene's bindings between the screens. Built after the loading scene: it needs the run-wide
// services and the loaded player data.

#include <functional>
#include <string_view>

namespace engine {
class Camera;
class Engine;
class ScrollList;
}  // namespace engine

namespace rr {

class HomeCharacterPresenter;
class HomeScreenBackgroundPresenter;
class HomeScrollViewController;
class OnScreenMessagePresenter;
class VFXGemSplitter;
class SelectCharacterViewController;
class ShopScrollViewcontroller;

namespace scenes {

class HomeSceneBindings;

inline constexpr std::string_view kHomeSceneName = "Home";

struct HomeSceneObjects {
    engine::Camera* camera = nullptr;  ///< the stage's
    HomeScreenBackgroundPresenter* background = nullptr;
    HomeCharacterPresenter* character = nullptr;
    engine::ScrollList* songList = nullptr;
    HomeScrollViewController* songListSource = nullptr;
    SelectCharacterViewController* characterScreen = nullptr;
    ShopScrollViewcontroller* shop = nullptr;
    VFXGemSplitter* gemSplitter = nullptr;
    OnScreenMessagePresenter* messages = nullptr;
    HomeSceneBindings* bindings = nullptr;
};

/// Builds the home scene into the active scene (throws std::runtime_error naming what is missing).
HomeSceneObjects BuildHomeScene();

/// Registers "Home" with `engine`; `onBuilt` (when given) is told what each build made.
void RegisterHomeScene(engine::Engine& engine, std::function<void(const HomeSceneObjects&)> onBuilt = {});

}  // namespace scenes
}  // namespace rr
