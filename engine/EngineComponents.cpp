/*
 * Passes one registry through the six module registration functions in turn; each adds its own
 * module's components, so a new module joins the engine-wide set by a further call here.
 */
#include "engine/EngineComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/spline/SplineComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterPhysicsComponents(registry);
    RegisterAudioComponents(registry);
    RegisterRenderComponents(registry);
    RegisterSplineComponents(registry);
    RegisterAnimComponents(registry);
    RegisterUiComponents(registry);
}

}  // namespace engine
