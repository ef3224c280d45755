#include "game/app/AppComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/app/CoverLoadingPresenter.h"
#include "game/app/DependenciesAwaitor.h"
#include "game/app/LoadHomeSceneAfterLoadingCompleted.h"
#include "game/app/LoadingPresenter.h"

namespace rr {

void RegisterAppComponents(engine::ComponentRegistry& registry) {
    registry.Register<DependenciesAwaitor>();
    registry.Register<LoadingPresenter>();
    registry.Register<LoadHomeSceneAfterLoadingCompleted>();
    registry.Register<CoverLoadingPresenter>();
}

}  // namespace rr
