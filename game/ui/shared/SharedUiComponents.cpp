/*
 * Makes the toast presenter, its message and the scroll pattern known to the registry, which must
 * happen before templates naming them are built.
 */
#include "game/ui/shared/SharedUiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/shared/OnScreenMessagePresenter.h"
#include "game/ui/shared/ScrollPattern.h"
#include "game/ui/shared/SimpleOnScreenMessage.h"

namespace rr {

void RegisterSharedUiComponents(engine::ComponentRegistry& registry) {
    registry.Register<OnScreenMessagePresenter>();
    registry.Register<SimpleOnScreenMessage>();
    registry.Register<ScrollPattern>();
}

}  // namespace rr
