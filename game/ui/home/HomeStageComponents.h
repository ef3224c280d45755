#pragma once
// Registers the components of the home scene's 3D stage (the strip and the dancing character).

namespace engine {
class ComponentRegistry;
}

namespace rr {

void RegisterHomeStageComponents(engine::ComponentRegistry& registry);

}  // namespace rr
