#pragma once
// RegisterGameComponents: every component kind the game's object templates may hold, the engine's
// and the game's, on one registry. The loading scene registers them before the templates load;
// developer rigs that load templates do the same.

namespace engine {
class ComponentRegistry;
}

namespace rr::scenes {

void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace rr::scenes
