/*
 * Registers the gem counter and the gem burst with the component registry it is given.
 */
#include "game/ui/gems/GemComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/gems/AccountGemPresenter.h"
#include "game/ui/gems/VFXGemSplitter.h"

namespace rr {

void RegisterGemComponents(engine::ComponentRegistry& registry) {
    registry.Register<AccountGemPresenter>();
    registry.Register<VFXGemSplitter>();
}

}  // namespace rr
