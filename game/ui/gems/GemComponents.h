#pragma once
// The gem counter and the gem burst as object templates name them.

namespace engine {
class ComponentRegistry;
}

namespace rr {

void RegisterGemComponents(engine::ComponentRegistry& registry);

}  // namespace rr
