#pragma once
// The home screen's components that its screen family names.

namespace engine {
class ComponentRegistry;
}

namespace rr {

void RegisterHomeScreenComponents(engine::ComponentRegistry& registry);

}  // namespace rr
