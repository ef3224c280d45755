#include "game/app/AppComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/app/CoverLoadingPresenter.h"
#include "game/app/DependenciesAwaitor.h"
#include "game/app/LoadHomeSceneAfterLoadingCompleted.h"
#include "game/app/LoadingPresenter.h"
// Remote pictures and the shipped asset bundle.
#include "game/resources/AssetBundleSystem.h"
#include "game/resources/DownloadFileUtil.h"
#include "game/devtools/ScreenResolutionOptimizer.h"
#include "game/devtools/console/ConsoleButton.h"
#include "game/devtools/console/ConsoleOpener.h"
#include "game/devtools/console/DeveloperConsole.h"

namespace rr {

void RegisterAppComponents(engine::ComponentRegistry& registry) {
    registry.Register<DependenciesAwaitor>();
    registry.Register<LoadingPresenter>();
    registry.Register<LoadHomeSceneAfterLoadingCompleted>();
    registry.Register<CoverLoadingPresenter>();
    // Remote pictures and the shipped asset bundle.
    registry.Register<AssetBundleSystem>();
    registry.Register<DownloadFileUtil>();
    // The developers' console and the resolution reducer.
    registry.Register<DeveloperConsole>();
    registry.Register<ConsoleOpener>();
    registry.Register<ConsoleButton>();
    registry.Register<ScreenResolutionOptimizer>();
}

}  // namespace rr
