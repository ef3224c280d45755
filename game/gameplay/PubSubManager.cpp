/*
 * Joins the gameplay events to their handlers in one place, so that a component raising an event
 * need not know who listens. Awake makes the connections with small lambdas holding plain
 * references, and OnDestroy clears the events again if connecting ran to its end. Connecting needs
 * its objects present and throws when one of its own references is null, while clearing expects
 * that some objects are already gone and tests each owner first. Moving a connection changes
 * behaviour, because the listeners of an event run in the order they were added.
 */
#include "game/gameplay/PubSubManager.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MusicSystem.h"
#include "game/player/NoteCatcher.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerDance.h"
#include "game/player/PlayerEntity.h"
#include "game/player/PlayerForce.h"
#include "game/player/PlayerScoreSystem.h"
#include "game/player/PlayerSensor.h"
#include "game/player/PlayerWin.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/GachaPresenter.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/GameplayPresenter.h"
#include "game/ui/gameplay/PausePresenter.h"
#include "game/ui/gameplay/ProgressPresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"

#include <stdexcept>

namespace rr {

// Hands the visitor the same six pointers that Connect refuses to work without.
void PubSubManager::Fields(engine::FieldVisitor& v) {
    v.Reference("noteCatcher", noteCatcher);
    v.Reference("scoreSystem", scoreSystem);
    v.Reference("gameUIPresenter", gameUIPresenter);
    v.Reference("gameplayComposer", gameplayComposer);
    v.Reference("mapGenerator", mapGenerator);
    v.Reference("musicSystem", musicSystem);
}

// The six pointers must be filled in before this runs, since Connect throws on a null one.
void PubSubManager::Awake() { Connect(); }

void PubSubManager::OnDestroy() {
    if (connected_) Disconnect();
}

// The null check comes before the first AddListener, so a missing reference leaves no half-made
// wiring. It covers only this component's own pointers: the runner, its parts and the presenters
// are dereferenced directly below and must exist by now.
void PubSubManager::Connect() {
    if (!noteCatcher || !scoreSystem || !gameUIPresenter || !gameplayComposer || !mapGenerator || !musicSystem)
        throw std::runtime_error("the gameplay wiring is missing one of its references");
    PlayerEntity& runner = *gameplayComposer->playerEntity();
    PlayerSensor& sensor = *runner.playerSensor();
    PlayerDeath& death = *runner.playerDeath();
    PlayerForce& force = *runner.playerForce();
    PlayerDance& dance = *runner.playerDance();
    PlayerWin& win = *runner.playerWin();
    PlayerController& controller = *runner.playerController();
    GameplayComposer& composer = *gameplayComposer;
    MapGenerator& generator = *composer.mapGenerator;
    PlayerScoreSystem& score = *scoreSystem;
    GameUIPresenter& ui = *gameUIPresenter;
    // The lambdas below capture these local references by reference. That binds them to the
    // components themselves and not to this function's stack, so they outlive Connect but are
    // valid only as long as the component they call.
    MusicSystem& music = *musicSystem;

    using engine::BoxCollider;
    // 1-7: entering a trigger volume.
    sensor.OnPlayerEnterTrigger.AddListener([&death](TriggerType t, BoxCollider& c) { death.OnPlayerEnterTrigger(t, c); });
    sensor.OnPlayerEnterTrigger.AddListener([&force](TriggerType t, BoxCollider& c) { force.OnPlayerEnterTrigger(t, c); });
    sensor.OnPlayerEnterTrigger.AddListener([&dance](TriggerType t, BoxCollider& c) { dance.OnPlayerEnterTrigger(t, c); });
    sensor.OnPlayerEnterTrigger.AddListener(
        [&composer](TriggerType t, BoxCollider& c) { composer.OnPlayerEnterTrigger(t, c); });
    sensor.OnPlayerEnterTrigger.AddListener([&win](TriggerType t, BoxCollider& c) { win.OnPlayerEnterTrigger(t, c); });
    sensor.OnPlayerEnterTrigger.AddListener(
        [&generator](TriggerType t, BoxCollider& c) { generator.OnPlayerEnterTrigger(t, c); });
    // Added seventh, so the death, force, dance, composer, win and generator handlers above have
    // already run for the same trigger when the score reacts.
    sensor.OnPlayerEnterTrigger.AddListener([&score](TriggerType t, BoxCollider& c) { score.OnPlayerEnterTrigger(t, c); });
    // 8: staying in one.
    sensor.OnPlayerStayInTrigger.AddListener([&dance](TriggerType t, BoxCollider& c) { dance.OnPlayerStayInTrigger(t, c); });
    // 9-11: leaving one.
    sensor.OnPlayerLeaveTrigger.AddListener([&force](TriggerType t, BoxCollider& c) { force.OnPlayerLeaveTrigger(t, c); });
    // On leaving, force comes before death, the reverse of their order on entering.
    sensor.OnPlayerLeaveTrigger.AddListener([&death](TriggerType t, BoxCollider& c) { death.OnPlayerLeaveTrigger(t, c); });
    sensor.OnPlayerLeaveTrigger.AddListener([&dance](TriggerType t, BoxCollider& c) { dance.OnPlayerLeaveTrigger(t, c); });
    // 12-13: the catcher behind the runner.
    noteCatcher->OnMusicNoteCatched.AddListener([&score](BoxCollider& c) { score.KeepHighestComboAndResetComboPoint(c); });
    // Catcher and music events go to the generator this component references, whereas the trigger
    // event above goes to the one the composer holds. Nothing here requires the two to be the same
    // object.
    MapGenerator& ownGenerator = *mapGenerator;
    noteCatcher->OnDecoratorLeaveCatcher.AddListener([&ownGenerator](BoxCollider& c) { ownGenerator.OnDecoratorLeaveCatcher(c); });
    // 14-15: score and stars to the HUD.
    GameplayPresenter& gameplayPresenter = *ui.gameplayPresenter;
    ProgressPresenter& progress = *ui.progressPresenter;
    score.OnScoreChanged.AddListener([&gameplayPresenter](std::int32_t v) { gameplayPresenter.UpdateScore(v); });
    score.OnStarChanged.AddListener([&progress](std::int32_t v) { progress.UpdateStar(v); });
    // 16-18: the music passed a note.
    music.OnMusicNoteIndexChanged.AddListener(
        [&ownGenerator](std::int32_t i, float t) { ownGenerator.OnMusicNoteIndexChanged(i, t); });
    music.OnMusicNoteIndexChanged.AddListener([&progress](std::int32_t i, float t) { progress.UpdateProgress(i, t); });
    // The generator and the progress display have handled the new index before the score sees it.
    music.OnMusicNoteIndexChanged.AddListener([&score](std::int32_t i, float t) { score.OnNoteIndexChanged(i, t); });
    // 19-21: the composer's states.
    PausePresenter& pause = *ui.pausePresenter;
    composer.OnPlay.AddListener([&dance] { dance.PlayRunAnimOfTheFirstNote(); });
    composer.OnPause.AddListener([&pause] { pause.OnGamePaused(); });
    composer.OnUnPause.AddListener([&pause] { pause.OnGameUnPaused(); });
    // 22-25: the closing screens.
    ui.revivePresenter->OnPlayerReviveValidated.AddListener([&composer] { composer.Revive(); });
    ui.revivePresenter->OnPlayerReviveCanceled.AddListener([&ui] { ui.OnPlayerRefuseToRevive(); });
    ui.endGamePresenter->OnPlayerRestart.AddListener([&composer] { composer.Restart(); });
    ui.gachaPresenter->OnGachaCompleted.AddListener([&ui] { ui.ShowEndGameScreen(); });
    // 26-27: the finger.
    controller.OnTouchBegin.AddListener([&composer] { composer.OnTouchBegin(); });
    controller.OnTouchEnded.AddListener([&composer] { composer.OnTouchEnded(); });
    controller.OnPauseRequested.AddListener([&composer] { composer.OnPauseRequested(); });
    // 28-33: the death; the composer stores the resume index before the revive screen opens.
    using DeathType = PlayerDeath::Type;
    death.OnPlayerDeath.AddListener([&composer](DeathType t) { composer.OnPlayerDeath(t); });
    death.OnPlayerDeath.AddListener([&ui](DeathType t) { ui.OnPlayerDeath(t); });
    death.OnPlayerDeath.AddListener([&controller](DeathType t) { controller.OnPlayerDeath(t); });
    death.OnPlayerDeath.AddListener([&dance](DeathType t) { dance.OnPlayerDeath(t); });
    // The collider goes after the composer, UI, controller and dance have reacted to the death;
    // only the force handler follows.
    death.OnPlayerDeath.AddListener([&sensor](DeathType t) { sensor.DisablePlayerCollider(t); });
    death.OnPlayerDeath.AddListener([&force](DeathType t) { force.OnPlayerDeath(t); });
    // 34-37: the end of the song.
    win.OnStop.AddListener([&composer] { composer.StopOnEndOfSong(); });
    // The win animation hangs on OnStop, not on OnWin, which only locks the controller and sets up
    // the music fade.
    win.OnStop.AddListener([&dance] { dance.PlayWinAnimOnWin(); });
    win.OnWin.AddListener([&controller] { controller.LockController(); });
    // This only sets the fade speed: volume 0.8 over 4 seconds of padding gives 0.2 per second.
    // MusicSystem::Update applies it while the music plays, so with padding left a win raised
    // after the music has stopped lowers nothing.
    win.OnWin.AddListener([&music] { music.OnPlayerWin(); });
    // 38-39: the victory animation has played out.
    dance.OnWinAnimCompleted.AddListener([&ui] { ui.OnGameEnded(); });
    // Here the UI runs before the composer; on a death it is the other way round.
    dance.OnWinAnimCompleted.AddListener([&composer] { composer.OnGameEnded(); });
    // Set last, so the flag is true only once each listener above is in place; OnDestroy relies on
    // it.
    connected_ = true;
}

namespace {

// The owner of an event if it still lives. Objects destroyed with the gameplay object go first
// (children before parents), and their events go with them: there is nothing left to clear.
template <class T>
T* Alive(T* owner) {
    // A raw pointer does not become null when its object dies, so it goes through a Ref and the
    // result of get() decides. Callers must test that result before touching the owner.
    return engine::Ref<T>(owner).get();
}

// Runs `clear` at once on a live owner and silently skips a dead one.
template <class T, class F>
void IfAlive(T* owner, F&& clear) {
    if (T* live = Alive(owner)) clear(*live);
}

}  // namespace

// Follows the same paths as Connect, from composer to runner to its parts and from the UI to its
// screens. RemoveAllListeners empties the event of its run-time listeners, including those that
// other code added.
void PubSubManager::Disconnect() {
    connected_ = false;
    GameplayComposer* composer = Alive(gameplayComposer);
    // A dead composer must not be asked for its runner, nor a dead runner for its sensor. Null is
    // passed down instead, and the blocks that depend on it are skipped.
    PlayerEntity* runner = composer ? Alive(composer->existingPlayerEntity()) : nullptr;
    PlayerSensor* sensor = runner ? Alive(runner->playerSensor()) : nullptr;
    if (sensor) {
        sensor->OnPlayerEnterTrigger.RemoveAllListeners();
        sensor->OnPlayerStayInTrigger.RemoveAllListeners();
        sensor->OnPlayerLeaveTrigger.RemoveAllListeners();
    }
    IfAlive(noteCatcher, [](NoteCatcher& c) {
        c.OnMusicNoteCatched.RemoveAllListeners();
        c.OnDecoratorLeaveCatcher.RemoveAllListeners();
    });
    IfAlive(scoreSystem, [](PlayerScoreSystem& s) {
        s.OnScoreChanged.RemoveAllListeners();
        s.OnStarChanged.RemoveAllListeners();
    });
    IfAlive(musicSystem, [](MusicSystem& m) {
        // Connect adds nothing to this event, so what is cleared here are run-time listeners added
        // elsewhere.
        m.OnMusicTimeChanged.RemoveAllListeners();
        m.OnMusicNoteIndexChanged.RemoveAllListeners();
    });
    if (composer) {
        composer->OnPlay.RemoveAllListeners();
        composer->OnPause.RemoveAllListeners();
        composer->OnUnPause.RemoveAllListeners();
    }
    // Only screens that raise events wired above are visited; the gameplay, progress and pause
    // presenters merely receive calls.
    if (GameUIPresenter* ui = Alive(gameUIPresenter)) {
        IfAlive(ui->revivePresenter.get(), [](RevivePresenter& r) {
            r.OnPlayerReviveValidated.RemoveAllListeners();
            r.OnPlayerReviveCanceled.RemoveAllListeners();
        });
        IfAlive(ui->endGamePresenter.get(), [](EndGamePresenter& e) { e.OnPlayerRestart.RemoveAllListeners(); });
        IfAlive(ui->gachaPresenter.get(), [](GachaPresenter& g) { g.OnGachaCompleted.RemoveAllListeners(); });
    }
    // The runner's force component is left out because it only listens, as do the map generators.
    if (runner) {
        IfAlive(runner->playerController(), [](PlayerController& c) {
            c.OnTouchBegin.RemoveAllListeners();
            c.OnTouchEnded.RemoveAllListeners();
            c.OnPauseRequested.RemoveAllListeners();
        });
        IfAlive(runner->playerDeath(), [](PlayerDeath& d) { d.OnPlayerDeath.RemoveAllListeners(); });
        IfAlive(runner->playerWin(), [](PlayerWin& w) {
            w.OnWin.RemoveAllListeners();
            w.OnStop.RemoveAllListeners();
        });
        IfAlive(runner->playerDance(), [](PlayerDance& d) { d.OnWinAnimCompleted.RemoveAllListeners(); });
    }
}

}  // namespace rr
