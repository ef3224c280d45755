/*
 * Makes the nine presenter component types of the level's screens known to the component registry
 * that the caller passes in, one registration for each type.
 */
#include "game/ui/gameplay/GameplayScreenComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/GachaPresenter.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/GameplayPresenter.h"
#include "game/ui/gameplay/LevelCompleteBanner.h"
#include "game/ui/gameplay/PausePresenter.h"
#include "game/ui/gameplay/ProgressPresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"
#include "game/ui/gameplay/StartPromptPresenter.h"

namespace rr {

// A new presenter of these screens needs its own line here as well as its include above, since
// nothing in this function finds types by itself.
void RegisterGameplayScreenComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameUIPresenter>();
    registry.Register<GameplayPresenter>();
    registry.Register<ProgressPresenter>();
    registry.Register<PausePresenter>();
    registry.Register<RevivePresenter>();
    registry.Register<GachaPresenter>();
    registry.Register<EndGamePresenter>();
    registry.Register<LevelCompleteBanner>();
    registry.Register<StartPromptPresenter>();
}

}  // namespace rr
