#pragma once
// The scenes of the game as one build has them: the loading scene, where every run starts, and the
// gameplay scene (the home scene joins them once it is built). The start-up (GameStartup) is handed
// this registration.
// Does not: open a scene; the start-up opens the loading scene, and the loading chooses the next.

namespace engine {
class Engine;
}

namespace rr::scenes {

/// Makes every scene of the game loadable by name in `engine`.
void RegisterGameScenes(engine::Engine& engine);

}  // namespace rr::scenes
