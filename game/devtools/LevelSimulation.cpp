/*
 * Takes one level from start-up to its result and fills a single SimulationResult on the way. Open
 * comes first: it starts the game, taps through the home screen if that is what opens, fixes the
 * level's zero time and attaches the listeners. Run then steps the engine frame by frame, answers
 * the closing screens and attaches again when another composed level appears. In between, data
 * arrives through callbacks: the level's signals feed the counters and the event list, and a probe
 * component measures the music against the track in the physics steps. Watch ties the listeners to
 * one composer, while the result adds up across revived levels.
 */
#include "game/devtools/LevelSimulation.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "game/app/GameStartup.h"
#include "game/app/SceneName.h"
#include "game/data/MemoryStorage.h"
#include "game/data/PlayerData.h"
#include "game/data/SongContent.h"
#include "game/data/SongPlayData.h"
#include "game/devtools/HomeScreenPass.h"
#include "game/devtools/TapOverInput.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/MusicSystem.h"
#include "game/gameplay/map/MusicNote.h"
#include "game/player/PlayerDance.h"
#include "game/player/PlayerEntity.h"
#include "game/player/PlayerScoreSystem.h"
#include "game/player/PlayerSensor.h"
#include "game/player/PlayerWin.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameplayScene.h"
#include "game/services/AnalyticService.h"
#include "game/song/SongData.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/GachaPresenter.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>

namespace rr {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Measures, every physics step, where the song's notes are on the moving track; a note that has
// reached the runner gives the music's distance from its time.
class SyncProbe final : public engine::Component {
    RR_COMPONENT(SyncProbe)
public:
    // Empty until Attach sets it, just after adding the component; FixedUpdate does nothing while
    // it is empty.
    std::function<void()> onStep;

protected:
    void FixedUpdate() override {
        if (onStep) onStep();
    }
};

}  // namespace

// The switch has no default, so a value outside the enum reaches the last return.
const char* ToString(SimulationResult::Outcome outcome) {
    switch (outcome) {
        case SimulationResult::Outcome::Win: return "win";
        case SimulationResult::Outcome::Death: return "death";
        case SimulationResult::Outcome::Unfinished: return "unfinished";
        case SimulationResult::Outcome::Error: return "error";
    }
    return "unknown";
}

// What the simulation listens to on the live level. The connections go with the watch.
struct LevelSimulation::Watch {
    // By Ref: a rebuilt level's composer may take the old one's address.
    engine::Ref<GameplayComposer> composer;
    // Clearing this list is what disconnects the lambdas, some of which hold references to the
    // composer and its runner.
    std::vector<engine::ScopedConnection> connections;
    // Set by the death signal and cleared by Run when it answers, so one death gets one answer
    // however many frames the composer stays in Dead.
    bool deathPending = false;
    // Index of the next note to measure; it only grows while one level is attached.
    int nextSyncNote = 0;
    SyncProbe* probe = nullptr;
};

// Only stores its arguments; the engine gets its input source in Open.
LevelSimulation::LevelSimulation(engine::Engine& engine, std::shared_ptr<engine::InputSource> input,
                                 SimulationOptions options)
    : engine_(engine), input_(std::move(input)), options_(std::move(options)), watch_(std::make_unique<Watch>()) {}

// Defined here because the unique_ptr needs the complete Watch type to delete it.
LevelSimulation::~LevelSimulation() = default;

GameplayComposer* LevelSimulation::composer() const { return scenes::CurrentComposer(); }

// The count is zero until Open has read the song, so the early return also guards the division.
// Index 30 of 120 notes gives 0.25.
float LevelSimulation::progress() const {
    const GameplayComposer* c = composer();
    if (!c || !c->musicSystem || result_.noteCount == 0) return 0.0f;
    return static_cast<float>(c->musicSystem->CurrentMusicNoteIndex()) / static_cast<float>(result_.noteCount);
}

bool LevelSimulation::Open() {
    // Lets each failure be a single return; Run sees the Error outcome and plays nothing.
    const auto fail = [this](std::string why) {
        result_.outcome = SimulationResult::Outcome::Error;
        result_.error = std::move(why);
        return false;
    };
    // The home screen's tap goes over whatever plays.
    auto taps = std::make_shared<TapOverInput>(input_);
    // The engine polls the wrapper instead of input_ itself, and the same wrapper goes to the home
    // pass below, which needs it for the tap.
    engine_.SetInputSource(taps);
    GameStartupOptions startOptions;
    startOptions.songID = options_.songID;
    startOptions.ownedSongOnly = options_.ownedSongOnly;
    startOptions.backendUrl = options_.backendUrl;
    GameStartup startup(engine_, options_.registerScenes ? options_.registerScenes : scenes::RegisterGameScenes,
                        startOptions);
    // Stores how many analytics events exist now; Run copies from that index on. With 12 events so
    // far, copying starts at index 12. A run through the home screen calls this again at the tap,
    // and the later value counts.
    const auto levelEventsStartHere = [this] {
        if (auto* analytics = AnalyticService::Instance(); analytics && analytics->localAnalytics())
            analyticsStart_ = analytics->localAnalytics()->events().size();
    };
    // The song fields read at the end of Open rely on this check of the current song.
    startup.OnLoadingCompleted.AddListener([&startup, &levelEventsStartHere] {
        const auto* playerData = SingletonMono<PlayerData>::Instance();
        if (!playerData || !playerData->currentSongPlayData) return startup.Stop("there is no current song");
        levelEventsStartHere();  // the events from here on are the level's own
    });
    Clock::time_point sceneStart{}, composeStart{};
    // Each unload overwrites the start time, so the level's build is timed from the last scene
    // unloaded before it.
    const engine::ScopedConnection unloaded = engine_.scenes().sceneUnloaded.AddListener([&sceneStart](const engine::Scene&) {
        sceneStart = Clock::now();
    });
    // The level's scene is built, first or after home; none of its components has started.
    const auto levelBuilt = [&](const engine::Scene& scene) {
        // The signals also report other scenes, such as home; only the gameplay scene is timed and
        // given the start note.
        if (scene.name != scenes::kGameplaySceneName) return;
        result_.sceneSeconds = SecondsSince(sceneStart);
        // The scene storage is new with the scene: the developer jump goes in before the composer
        // reads it.
        if (options_.fromNote)
            SingletonMono<MemoryStorage>::Instance()->scene.Save<std::int32_t>(GameplayComposer::kLastPlayedNoteIndexKey,
                                                                               *options_.fromNote);
        composeStart = Clock::now();  // the composer composes in this frame, before its first physics step
    };
    // Covers a level that opens as the first scene; the sceneLoaded connection below covers one
    // that opens after home.
    startup.OnFirstSceneBuilt.AddListener(levelBuilt);
    if (!startup.Start()) {
        // Copied before failing, so that the caller can tell a locked song from other errors.
        result_.songLocked = startup.songLocked();
        return fail(startup.error());
    }
    if (startup.firstScene() == ToString(SceneName::Home)) {
        // Must end with this block: levelBuilt refers to locals of Open, and a scene loaded later
        // would call it after they are gone.
        const engine::ScopedConnection built = engine_.scenes().sceneLoaded.AddListener(levelBuilt);
        HomeScreenPass home(engine_, *taps, options_.ui);
        // From the tap on, the events are the level's: the switch into it, then its own.
        if (!home.PlayCurrentSong(levelEventsStartHere)) return fail(home.error());
        result_.throughHome = true;
    }
    // Spans from the built scene to the return of the start-up or the home pass, the composing
    // frame included.
    result_.composeSeconds = SecondsSince(composeStart);
    // The checks go from coarse to fine: the right scene, a composer in it, a finished
    // composition. Attach needs all three.
    if (engine_.scenes().activeScene().name != scenes::kGameplaySceneName)
        return fail("the game opened the " + startup.firstScene() + " scene, not a level");
    GameplayComposer* c = composer();
    if (!c) return fail("the gameplay scene made no level");
    if (!c->composed()) return fail("the level could not be composed (see the log)");

    const auto* playerData = SingletonMono<PlayerData>::Instance();
    result_.songTitle = playerData->currentSongPlayData->songContent->title;
    result_.songID = playerData->currentSongPlayData->songContent->songID;
    result_.gemsAtStart = result_.gems = playerData->playerRecord.gemCount;
    const NoteList& notes = SongData::Instance()->notes;
    result_.noteCount = static_cast<int>(notes.size());
    result_.syncErrors.reserve(notes.size());  // one a note: kept without allocating in play
    // A platform begins at the first note and after every note that does not link to the next. If
    // note 0 links on and note 1 does not, notes 0 and 2 of three begin one: two platforms.
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (i == 0 || !notes[i - 1].linkWithTheNext) ++result_.platformCount;
    // Zero point for event times, transitions and the time limit. It is set once, so a revive does
    // not restart the limit.
    levelStart_ = engine_.time().time;
    Attach(*c);
    return true;
}

// The time counts from the level's start, but the frame is the engine's own count and includes the
// frames before the level.
void LevelSimulation::Note(std::string what) {
    if (!options_.collectEvents) return;
    result_.events.push_back({engine_.time().frameCount, engine_.time().time - levelStart_, std::move(what)});
}

// Called with a composed level only, by Open for the first and by Run for each later one. The
// counters and lists of the result are not reset here, so they run on across revives.
void LevelSimulation::Attach(GameplayComposer& c) {
    Watch& w = *watch_;
    // The old connections go before new ones are made, so nothing is counted through two
    // listeners.
    w.connections.clear();
    w.composer = &c;
    w.deathPending = false;
    if (options_.audioOffset != 0.0) c.SetAudioOffset(options_.audioOffset);
    // Notes before the start are left out: with a start at note 40, notes 0 to 39 never enter the
    // sync errors.
    w.nextSyncNote = c.startNoteIndex();
    result_.startNoteIndices.push_back(c.startNoteIndex());
    PlayerEntity& runner = *c.existingPlayerEntity();

    w.connections.emplace_back(c.OnStateChanged.AddListener([this](GameplayComposer::State state) {
        // The signal brings only the new state, so the old one is the end of the last transition.
        // After a revive the chain goes on from the previous level's last state; only the run's
        // first transition starts from Ready.
        const std::string from = result_.transitions.empty() ? "Ready" : result_.transitions.back().to;
        result_.transitions.push_back({engine_.time().time - levelStart_, from, ToString(state)});
        if (options_.collectEvents) Note(std::string("state ") + ToString(state));
    }));
    // Connected on every run because the result needs the two counters; only the event text
    // depends on collectEvents.
    w.connections.emplace_back(
        runner.playerSensor()->OnPlayerEnterTrigger.AddListener([this](TriggerType type, engine::BoxCollider& volume) {
            if (type == TriggerType::AfterLeavePlatformTrigger) ++result_.platformsCompleted;
            if (type == TriggerType::MusicNoteTrigger) ++result_.notesCaught;
            if (!options_.collectEvents) return;  // the texts below cost allocations: only when asked
            if (type != TriggerType::MusicNoteTrigger) {
                Note(std::string("enter ") + ToString(type));
                return;
            }
            // The trigger volume may sit below the note's object, so the note is looked for up the
            // parents; index -1 means none with note data was found.
            const MusicNote* note = volume.gameObject().GetComponentInParent<MusicNote>();
            const int index = note && note->noteData ? SongData::Instance()->notes.IndexOf(note->noteData) : -1;
            Note(fmt::format("enter MusicNoteTrigger of note {}", index));
        }));
    // These listeners only write event text, so without collectEvents they are not connected at
    // all.
    if (options_.collectEvents) {
        w.connections.emplace_back(runner.playerSensor()->OnPlayerLeaveTrigger.AddListener(
            [this, &runner](TriggerType type, engine::BoxCollider&) {
                const glm::vec3 at = runner.transform().position();
                Note(fmt::format("leave {} (runner at x {:.2f}, y {:.2f})", ToString(type), at.x, at.y));
            }));
        w.connections.emplace_back(c.playerScoreSystem->OnScoreChanged.AddListener(
            [this](std::int32_t score) { Note("score " + std::to_string(score)); }));
        w.connections.emplace_back(c.playerScoreSystem->OnStarChanged.AddListener(
            [this](std::int32_t stars) { Note("stars " + std::to_string(stars)); }));
        w.connections.emplace_back(c.musicSystem->OnMusicNoteIndexChanged.AddListener(
            [this](std::int32_t index, float time) { Note("note " + std::to_string(index) + " at " + std::to_string(time)); }));
        w.connections.emplace_back(runner.playerWin()->OnWin.AddListener([this] { Note("win"); }));
        w.connections.emplace_back(runner.playerWin()->OnStop.AddListener([this] { Note("stop"); }));
        w.connections.emplace_back(runner.playerDance()->OnWinAnimCompleted.AddListener([this] { Note("win animation completed"); }));
        w.connections.emplace_back(c.OnPause.AddListener([this] { Note("pause"); }));
        w.connections.emplace_back(c.OnUnPause.AddListener([this] { Note("unpause"); }));
    }
    // Only records the death. The answer waits for Run, which acts between frames and once the
    // composer's state is Dead, not from inside this signal.
    w.connections.emplace_back(runner.playerDeath()->OnPlayerDeath.AddListener([this, &c](PlayerDeath::Type type) {
        result_.deathType = type;
        result_.deathNoteIndex = c.musicSystem->CurrentMusicNoteIndex();
        result_.deathNoteIndices.push_back(result_.deathNoteIndex);
        watch_->deathPending = true;
        const glm::vec3 at = watch_->composer->existingPlayerEntity()->transform().position();
        if (options_.collectEvents) Note(fmt::format("death {} at note {} (runner at x {:.2f}, y {:.2f})", ToString(type), result_.deathNoteIndex, at.x, at.y));
    }));

    // One probe is enough: its callback looks up the live composer in each step and needs no new
    // binding for a later level.
    if (!w.probe) {
        engine::GameObject& probeObject = engine::GameObject::Create("SyncProbe");
        w.probe = &probeObject.AddComponent<SyncProbe>();
        w.probe->onStep = [this] { StepSync(); };
    }
}

// Turns the track's position into time and compares it with the music at the same moment. One step
// can bring several notes to the runner, hence the loop.
void LevelSimulation::StepSync() {
    Watch& w = *watch_;
    GameplayComposer* c = composer();
    // After a level is replaced, nextSyncNote still belongs to the old one until Run attaches;
    // comparing the composers skips those steps.
    if (!c || c != w.composer.get() || !c->musicShouldBeStarted()) return;
    const NoteList& notes = SongData::Instance()->notes;
    const MapSetting& setting = *c->mapSetting;
    if (!c->musicSystem->IsPlaying()) return;  // paused, or run out: no clock to compare with
    const double trackZ = c->mapGenerator->transform().position().z;
    const double runnerZ = c->existingPlayerEntity()->transform().position().z;
    // The music at this step's moment: the device counts from the start of the frame.
    const engine::TimeState& clock = engine_.time();
    // With a precise time of 12.50 s and a lead of 0.01 s, the step's moment is 12.49 s.
    const double musicTime = c->musicSystem->GetPreciseTime() - clock.frameLeadOverStep();
    const double length = setting.kLengthFactor;
    while (w.nextSyncNote < static_cast<int>(notes.size())) {
        const NoteData& note = notes[static_cast<std::size_t>(w.nextSyncNote)];
        // Distance from the runner to the note, which lies at its time times the length factor
        // along the track. With factor 10, track at -120.5, runner at 0 and a note at 12 s, z is
        // -0.5: just passed.
        const double z = trackZ + static_cast<double>(note.time) * length - runnerZ;
        if (z > 0.0) break;
        // The note reached the runner (-z / L) seconds ago on the track's clock.
        const auto error = static_cast<float>((musicTime - (-z) / length) - static_cast<double>(note.time));
        result_.syncErrors.push_back(error);
        // The list keeps the sign; only the maximum is absolute.
        result_.maxSyncError = std::max(result_.maxSyncError, std::abs(error));
        ++w.nextSyncNote;
    }
}

// Ends at a closing screen, at the game-time limit or on a quit request; in the last two cases the
// outcome stays Unfinished.
const SimulationResult& LevelSimulation::Run() {
    if (result_.outcome == SimulationResult::Outcome::Error) return result_;
    const auto wallStart = Clock::now();
    const std::uint64_t firstFrame = engine_.time().frameCount;
    while (!ended_ && engine_.time().time - levelStart_ < options_.maxSeconds && !engine_.quitRequested()) {
        engine_.RunFrame();
        GameplayComposer* c = composer();
        // A new composer is left alone until it has composed, since Attach needs its runner; until
        // then the block below is skipped as well.
        if (c && c != watch_->composer.get() && c->composed()) Attach(*c);
        if (c && c == watch_->composer.get()) {
            GameUIPresenter* ui = c->gamePresenter;
            if (watch_->deathPending && c->state() == GameplayComposer::State::Dead) {
                watch_->deathPending = false;
                // With reviveOnDeath at 2, the first two deaths revive and the third gives up.
                if (result_.revives < options_.reviveOnDeath) {
                    ++result_.revives;
                    ui->revivePresenter->Revive();
                } else {
                    ui->revivePresenter->Cancel();
                }
            }
            // The reward wheel: its free spin, then "no thanks" as soon as that button takes a tap.
            if (ui && ui->gachaPresenter && ui->gachaPresenter->gameObject().activeInHierarchy()) {
                const engine::Ref<engine::Button>& cancel = ui->gachaPresenter->btnCancel;
                // The outcome is set here because the result screen, which otherwise decides it,
                // is not reached.
                if (options_.stopAtTheWheel) {
                    ended_ = true;
                    result_.outcome = SimulationResult::Outcome::Win;
                } else if (cancel && cancel->IsInteractable()) {
                    cancel->Click();
                }
            }
            if (ui && ui->endGamePresenter && ui->endGamePresenter->gameObject().activeInHierarchy()) {
                ended_ = true;
                // Both endings show the same screen, so the state tells them apart: anything but
                // EndSong counts as a death.
                result_.outcome = c->state() == GameplayComposer::State::EndSong ? SimulationResult::Outcome::Win
                                                                                  : SimulationResult::Outcome::Death;
            }
            // Gems, score and stars are copied in each frame with an attached level, so the last
            // values remain when no composer is live.
            if (const auto* player = SingletonMono<PlayerData>::Instance()) result_.gems = player->playerRecord.gemCount;
            if (c->playerScoreSystem) {
                result_.score = c->playerScoreSystem->Score();
                result_.stars = c->playerScoreSystem->Stars();
            }
        }
        // Also called in frames without a live level, so the callback must expect composer() to be
        // null.
        if (options_.onFrame) options_.onFrame(*this);
    }
    result_.frames = engine_.time().frameCount - firstFrame;
    result_.simulatedSeconds = engine_.time().time - levelStart_;
    result_.wallSeconds = SecondsSince(wallStart);
    if (auto* analytics = AnalyticService::Instance(); analytics && analytics->localAnalytics())
        for (std::size_t i = analyticsStart_; i < analytics->localAnalytics()->events().size(); ++i) {
            const auto& event = analytics->localAnalytics()->events()[i];
            // An event without parameters is kept with an empty set.
            result_.analytics.emplace_back(event.name, event.parameters.value_or(AnalyticParams{}));
        }
    return result_;
}

}  // namespace rr
