#pragma once
// The scenes of the game as one build has them: the loading scene, where every run starts, the home
// scene and the gameplay scene. The start-up (GameStartup) is handed
// this registration.
// Does not: open a scene; the start-up opens the loading scene, and the loading chooses the next.

namespace engine {
class Engine;
}

namespace rr::scenes {

/// Makes every scene of the game loadable by name in `engine`.
void RegisterGameScenes(engine::Engine& engine);

}  // namespace rr::scenes
