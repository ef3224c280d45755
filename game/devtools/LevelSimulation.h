#pragma once
// LevelSimulation: one level played headless from start to finish, for rr-tool simulate, the
// headless game, the window's autopilot, the whole-level tests and the benchmarks. It starts the
// game as every run does (GameStartup: the loading scene, then the scene the loading chooses: the
// level for a player of a fresh folder, the home screen, for a returning player, once the build has
// one), with the song and the start note of its options put in through the start-up's hooks. From
// the home screen it taps the button that plays the current song, as a player would
// (HomeScreenPass), and the level opens behind the cover; the level's results are the same either
// way. Then an input source (the autopilot, a replay) plays; the simulation answers the closing
// screens as a player would (revive while revives are allowed, else give up; after a win the
// reward wheel's free spin, then "no thanks" once it takes a tap) and stops when the
// result screen shows, or when the time runs out. It switches no scene itself: the home screen's
// button does, and the level's own screens go on from the result screen only when a player taps them.
// On the way it notes the outcome, the composer's state changes, the analytics events, the
// gameplay events (when asked) and, for every note, how far the music was from the note's time
// when the track brought the note to the runner.
// Does not: open a window; everything runs on the engine's fixed frame clock.

#include "game/devtools/AutoPilot.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/player/PlayerDeath.h"
#include "game/services/AnalyticParams.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class InputSource;
class UiInput;
}  // namespace engine

namespace rr {

struct SimulationOptions {
    std::optional<int> songID;           ///< make this catalogue song the current one
    std::optional<std::string> backendUrl;  ///< the back end instead of the start-up settings' one
    /// Refuse a songID the player does not own, as the game does (GameStartupOptions::ownedSongOnly).
    bool ownedSongOnly = false;
    std::optional<int> fromNote;         ///< start the level at this note (as a developer jump does)
    int reviveOnDeath = 0;               ///< revives allowed; a death beyond them gives up
    /// Seconds the player hears the music late (GameplayComposer::SetAudioOffset), given to the
    /// level's composer before the first touch.
    double audioOffset = 0.0;
    bool collectEvents = false;          ///< note every gameplay event
    /// Stop as the reward wheel opens after a win (outcome Win) and leave the wheel to the caller.
    bool stopAtTheWheel = false;
    double maxSeconds = 600.0;           ///< game seconds after which the run stops unfinished
    /// The scenes of the run; empty for the game's own (scenes::RegisterGameScenes).
    std::function<void(engine::Engine&)> registerScenes;
    /// The window's tap handling, which takes the home screen's tap; null headless (the home pass
    /// makes its own while it runs).
    engine::UiInput* ui = nullptr;
    /// Called every frame of the level with the simulation, for progress lines.
    std::function<void(const class LevelSimulation&)> onFrame;
};

struct SimulationEvent {
    std::uint64_t frame = 0;
    double time = 0.0;   ///< game seconds since the level started
    std::string what;    ///< "enter MusicNoteTrigger", "death InAir", "score 135", ...
};

struct StateTransition {
    double time = 0.0;
    std::string from, to;
};

struct SimulationResult {
    enum class Outcome { Win, Death, Unfinished, Error };
    Outcome outcome = Outcome::Unfinished;
    std::string error;                       ///< for Error
    bool songLocked = false;                 ///< for Error: the song is not the player's (ownedSongOnly)
    bool throughHome = false;                ///< the run opened on the home screen and tapped into the level
    std::string songTitle;
    int songID = 0;
    int noteCount = 0;
    int platformCount = 0;                   ///< platforms the song's notes make
    std::optional<PlayerDeath::Type> deathType;  ///< the last death
    int deathNoteIndex = -1;                 ///< the music note index at the last death
    std::vector<int> deathNoteIndices;       ///< every death's note index, in order
    std::vector<int> startNoteIndices;       ///< the note each level (first, revived) started from
    int score = 0;
    int stars = 0;
    int notesCaught = 0;
    int platformsCompleted = 0;
    int revives = 0;
    int gemsAtStart = 0;                     ///< the player's gems as the level opened
    int gems = 0;                            ///< and at the end (the wheel's prizes, a revive's price)
    std::uint64_t frames = 0;
    double simulatedSeconds = 0.0;
    double wallSeconds = 0.0;
    double sceneSeconds = 0.0;               ///< wall-clock seconds building the gameplay scene took
    double composeSeconds = 0.0;             ///< wall-clock seconds the first composition took
    std::vector<StateTransition> transitions;
    std::vector<std::pair<std::string, AnalyticParams>> analytics;
    std::vector<SimulationEvent> events;
    /// Per note reached while the music plays: music time − note time when the track brought the
    /// note to the runner, the music taken at that physics step's moment.
    std::vector<float> syncErrors;
    float maxSyncError = 0.0f;               ///< the largest absolute difference, seconds
};

const char* ToString(SimulationResult::Outcome outcome);

class LevelSimulation {
public:
    /// `engine` must be fresh (no scene loaded); its input source becomes `input`.
    LevelSimulation(engine::Engine& engine, std::shared_ptr<engine::InputSource> input, SimulationOptions options);
    ~LevelSimulation();
    LevelSimulation(const LevelSimulation&) = delete;
    LevelSimulation& operator=(const LevelSimulation&) = delete;

    /// Starts the game and waits for its level (composed, waiting for the first touch), through the
    /// home screen when the game opens there. False, with the result's error set, when that fails or
    /// the game opens another scene.
    bool Open();
    /// Plays until the result screen or the time limit. Open() first.
    const SimulationResult& Run();

    const SimulationResult& result() const { return result_; }
    /// The live composer, or null.
    GameplayComposer* composer() const;
    /// The level's progress, 0 to 1 (music note index ÷ note count).
    float progress() const;
    engine::Engine& engine() const { return engine_; }

private:
    struct Watch;
    void Attach(GameplayComposer& composer);
    void Note(std::string what);
    void StepSync();

    engine::Engine& engine_;
    std::shared_ptr<engine::InputSource> input_;
    SimulationOptions options_;
    SimulationResult result_;
    std::unique_ptr<Watch> watch_;
    double levelStart_ = 0.0;
    std::size_t analyticsStart_ = 0;  // the analytics events before the level are not its own
    bool ended_ = false;
};

}  // namespace rr
