#pragma once
// The gameplay scene: one level of the current song. In the scene itself: the camera that follows
// the runner, the song's note list, the reloader with the gameplay object template, and the first
// gameplay object made from it. The template holds the composer (the runner is made under it from
// the current character's template), the track generator, the music clock, the score system, the
// note catcher behind the runner, the level's screens and the event wiring, all referring to each
// other inside the template, so every copy refers into itself.

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Camera;
class Engine;
class GameObject;
}  // namespace engine

namespace rr {

class GameplayComposer;
class GameplayReloader;
class PlayerData;

namespace scenes {

class SceneTheme;

inline constexpr std::string_view kGameplaySceneName = "Gameplay";

struct GameplaySceneObjects {
    GameplayReloader* reloader = nullptr;
    engine::Camera* camera = nullptr;
};

/// Builds the gameplay scene into the active scene. Needs the run-wide services and the loaded
/// databases of the loading scene (throws std::runtime_error naming what is missing).
GameplaySceneObjects BuildGameplayScene();

/// The composer of the live gameplay object (the one made last), or null.
GameplayComposer* CurrentComposer();

/// The theme the gameplay scene gives a song.
std::string ThemeNameForSong(int songID);

/// A scene object holding the current song's theme, loaded from the shipped themes, with its look
/// applied to the scene (the sky, fog and light).
SceneTheme& MakeSongTheme(const PlayerData& playerData);

/// Registers "Gameplay" with `engine`; `onBuilt` (when given) is told what each build made.
void RegisterGameplayScene(engine::Engine& engine, std::function<void(const GameplaySceneObjects&)> onBuilt = {});

}  // namespace scenes
}  // namespace rr
