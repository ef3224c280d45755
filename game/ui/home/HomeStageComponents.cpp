/*
 * Registers the background strip's presenter and the character's presenter with the given
 * registry, apart from the list components of the home screen.
 */
#include "game/ui/home/HomeStageComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/home/HomeCharacterPresenter.h"
#include "game/ui/home/HomeScreenBackgroundPresenter.h"

namespace rr {

void RegisterHomeStageComponents(engine::ComponentRegistry& registry) {
    registry.Register<HomeScreenBackgroundPresenter>();
    registry.Register<HomeCharacterPresenter>();
}

}  // namespace rr
