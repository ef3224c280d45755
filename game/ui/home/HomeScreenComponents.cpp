/*
 * Registers the home list's controller and its header and song cells with the given registry, so
 * the three are added together by one call.
 */
#include "game/ui/home/HomeScreenComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/home/HomeHeaderCellView.h"
#include "game/ui/home/HomeScrollViewController.h"
#include "game/ui/home/HomeSongCellView.h"

namespace rr {

void RegisterHomeScreenComponents(engine::ComponentRegistry& registry) {
    registry.Register<HomeScrollViewController>();
    registry.Register<HomeHeaderCellView>();
    registry.Register<HomeSongCellView>();
}

}  // namespace rr
