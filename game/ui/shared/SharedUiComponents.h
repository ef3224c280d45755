#pragma once
// The shared user-interface components as object templates name them (toasts, scrolling patterns).

namespace engine {
class ComponentRegistry;
}

namespace rr {

void RegisterSharedUiComponents(engine::ComponentRegistry& registry);

}  // namespace rr
