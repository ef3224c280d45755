#pragma once
// GameStartup: the one place a run of the game starts, for the window, the headless game, the
// tools, the benchmarks and the tests alike. It registers the game's scenes, opens the loading
// scene and runs frames until the loading's own completion (LoadHomeSceneAfterLoadingCompleted)
// has opened the first scene, home or a level, and that scene has run its first frame.
// Options that change what the first scene shows are applied at two moments of the start, each
// with an event for the caller's own: when the loading's data is in, before the first scene is
// chosen (the current song, which a player's run only takes from the songs the record owns), and when the first scene is built, before its first frame (what the
// scene storage must hold then; it is emptied when the loading scene goes).
// The scene builders sit above this folder, so the caller hands over the function that registers
// them (scenes::RegisterGameScenes).
// Does not: choose or switch scenes itself, or run frames past the first scene's first one: the
// caller's frame loop goes on from there.

#include "engine/core/Event.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class Engine;
struct Scene;
}  // namespace engine

namespace rr {

struct GameStartupOptions {
    std::optional<int> songID;    ///< make this catalogue song the current one
    /// Refuse a songID the player does not own (neither free nor purchased), as the game does for
    /// its players; developer tools leave it off and play any song.
    bool ownedSongOnly = false;
    /// The back end to use instead of the start-up settings' backend_url ("" for none: offline).
    std::optional<std::string> backendUrl;
    int maxLoadingFrames = 6000;  ///< frames the loading may take before the start gives up
};

class GameStartup {
public:
    /// Makes every scene of the game, the loading scene first of all, loadable by name.
    using SceneRegistration = std::function<void(engine::Engine&)>;

    GameStartup(engine::Engine& engine, SceneRegistration registerScenes, GameStartupOptions options = {});
    ~GameStartup();
    GameStartup(const GameStartup&) = delete;
    GameStartup& operator=(const GameStartup&) = delete;

    /// Every loader is done and the start-up's own options are applied; the first scene is not
    /// chosen yet.
    engine::Event<> OnLoadingCompleted;
    /// The first scene is built; none of its components has started.
    engine::Event<const engine::Scene&> OnFirstSceneBuilt;

    /// Registers the scenes, opens the loading scene and runs frames until the first scene has run
    /// its first frame. Before each frame it waits for the asset reads started so far, so that a run
    /// on the fixed frame clock takes the same frames every time. False, with error() set, when the
    /// loading does not complete in time, no scene follows it, an option cannot be applied, a hook
    /// stops the start or the game quits first.
    bool Start();
    /// Ends the start with an error from inside a hook: no further frame runs, so a first scene
    /// not yet built never is.
    void Stop(std::string why);

    const std::string& error() const { return error_; }
    /// The start stopped because songID names a song the player has not unlocked (ownedSongOnly);
    /// error() then says which song it is and how it unlocks.
    bool songLocked() const { return songLocked_; }
    /// The name of the scene the loading opened; empty until then.
    const std::string& firstScene() const { return firstScene_; }

private:
    void ApplyLoadedOptions();
    bool Fail(std::string why);

    engine::Engine& engine_;
    SceneRegistration registerScenes_;
    GameStartupOptions options_;
    std::string error_;
    std::string firstScene_;
    bool songLocked_ = false;
};

}  // namespace rr
