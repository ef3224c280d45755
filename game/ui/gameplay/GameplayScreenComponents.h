#pragma once
// The level's screens' presenters as object templates name them; their template members are each
// class's declared Fields (references to the screens' parts by path).

namespace engine {
class ComponentRegistry;
}

namespace rr {

void RegisterGameplayScreenComponents(engine::ComponentRegistry& registry);

}  // namespace rr
