/*
 * Adds the animation module's one component type, AnimationPlayer, to the caller's registry.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) { registry.Register<AnimationPlayer>(); }

}  // namespace engine
