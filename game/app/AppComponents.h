#pragma once
// The loading scene's components as object templates name them: the awaitor, the presenter of its
// progress, the scene switch after it and the loading cover; members are each class's Fields.

namespace engine {
class ComponentRegistry;
}

namespace rr {

void RegisterAppComponents(engine::ComponentRegistry& registry);

}  // namespace rr
