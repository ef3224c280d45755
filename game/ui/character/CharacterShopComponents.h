#pragma once
// The components of the character and shop screens (and of the grid under the character screen and
// the developer frame-rate meter it switches), as their screen templates name them.

namespace engine {
class ComponentRegistry;
}

namespace rr {

void RegisterCharacterShopComponents(engine::ComponentRegistry& registry);

}  // namespace rr
