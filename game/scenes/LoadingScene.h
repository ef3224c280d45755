#pragma once
// The loading scene, the first scene of a run: the run-wide services (storage, analytics, ads,
// purchases, the remote-configuration bridge) and the loaders on objects kept across scene
// switches, and, in the scene itself, the dependency awaitor and the screen families
// "LoadingScreens" (the label with its presenter, the on-screen messages) and "LoadingCover" (kept
// across switches). A screen that cannot be read is logged and left out: the loading still runs.

#include "game/app/SceneName.h"

#include <functional>
#include <string_view>

namespace engine {
class Engine;
class Text;
}  // namespace engine

namespace rr {

class DependenciesAwaitor;
class LoadingPresenter;

namespace scenes {

inline constexpr std::string_view kLoadingSceneName = rr::kLoadingSceneName;

/// What the builder made in the scene, for whoever drives the loading (the app, tools, tests).
struct LoadingSceneObjects {
    DependenciesAwaitor* awaitor = nullptr;
    LoadingPresenter* presenter = nullptr;  ///< null when the loading screen could not be read
    engine::Text* label = nullptr;
};

/// Builds the loading scene into the active scene. The run-wide services are made only when the
/// run does not have them yet, so building the scene again reuses them.
LoadingSceneObjects BuildLoadingScene();

/// Registers "Loading" with `engine`; `onBuilt` (when given) is told what each build made.
void RegisterLoadingScene(engine::Engine& engine, std::function<void(const LoadingSceneObjects&)> onBuilt = {});

}  // namespace scenes
}  // namespace rr
