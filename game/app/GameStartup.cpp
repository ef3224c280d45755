/*
 * Runs the start as a frame loop steered by callbacks. While RunFrame executes, the loading's
 * completion applies the options and the scene manager's sceneLoaded event records the first
 * scene's name; both can also record an error. Start looks at that shared state between frames and
 * decides whether to go on, succeed or give up. The callbacks never end the loop themselves, and
 * the first error recorded is the one reported.
 */
#include "game/app/GameStartup.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/app/DependenciesAwaitor.h"
#include "game/app/GameInitialManager.h"
#include "game/app/LoadHomeSceneAfterLoadingCompleted.h"
#include "game/app/SceneName.h"
#include "game/core/SingletonMono.h"
#include "game/data/PlayerData.h"
#include "game/data/PurchaseSystem.h"
#include "game/data/SongContent.h"
#include "game/data/SongPlayData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>
#include <vector>

namespace rr {
namespace {

// Frames the loading's completion may take to bring up its scene: its switch waits for the start
// of the next frame.
constexpr int kFramesToTheFirstScene = 2;

// A free song is every player's; any other the record must hold among its purchases.
bool Owned(const SongContent& song) {
    if (song.pricingModel == AContent::PricingModel::Free) return true;
    return SingletonMono<PurchaseSystem>::Instance()->HasPurchased(song);
}

// How the home screen unlocks the song, as its price tag tells the player.
std::string HowItUnlocks(const SongContent& song) {
    switch (song.pricingModel) {
        case AContent::PricingModel::SpendGemToUnlock: {
            const auto gems = static_cast<long long>(std::trunc(song.price));  // the purchase takes whole gems
            // A price of 1.9 truncates to 1 and reads "1 gem"; 30.0 reads "30 gems".
            return fmt::format("unlock it on the home screen for {} gem{}", gems, gems == 1 ? "" : "s");
        }
        case AContent::PricingModel::WatchAdToUnlock: return "unlock it on the home screen by watching a video";
        // Owned lets free songs through before this text is asked for; the general wording below
        // also serves a pricing model without a case of its own.
        case AContent::PricingModel::Free: break;
    }
    return "unlock it on the home screen";
}

}  // namespace

// The engine is held by reference and must outlive this object.
GameStartup::GameStartup(engine::Engine& engine, SceneRegistration registerScenes, GameStartupOptions options)
    : engine_(engine), registerScenes_(std::move(registerScenes)), options_(std::move(options)) {}

GameStartup::~GameStartup() = default;

bool GameStartup::Fail(std::string why) {
    // The first reason is kept, so a follow-up failure cannot hide the cause. The result is always
    // false, which lets Start write "return Fail(...)".
    if (error_.empty()) error_ = std::move(why);
    return false;
}

// Only records the reason; the frame in progress runs to its end. The text must not be empty,
// because an empty error_ is how Start knows that nothing has failed.
void GameStartup::Stop(std::string why) { Fail(std::move(why)); }

// Called from the loading's completion event, which fires before the first scene is chosen, so the
// song set here can still take effect. Each refusal returns before OnLoadingCompleted is raised,
// so the caller's hook sees only options that were applied.
void GameStartup::ApplyLoadedOptions() {
    if (options_.songID) {
        auto* playerData = SingletonMono<PlayerData>::Instance();
        const int id = *options_.songID;
        // The search does not stop at a match: with duplicate IDs the last entry wins. Without
        // player data it stays null and is reported as an unknown song.
        std::shared_ptr<SongPlayData> chosen;
        if (playerData)
            for (const auto& song : playerData->listSongPlayData)
                if (song && song->songContent && song->songContent->songID == id) chosen = song;
        if (!chosen) return Stop("there is no song with ID " + std::to_string(id) + " in the catalogue");
        if (!chosen->songSetting) return Stop("the song with ID " + std::to_string(id) + " has no map setting");
        if (options_.ownedSongOnly && !Owned(*chosen->songContent)) {
            songLocked_ = true;
            return Stop(fmt::format("\"{}\" is locked: {}", chosen->songContent->title, HowItUnlocks(*chosen->songContent)));
        }
        // Assigned after all the checks, so a refused song leaves the current one unchanged.
        playerData->currentSongPlayData = chosen;
    }
    OnLoadingCompleted.Invoke();
}

bool GameStartup::Start() {
    engine::SceneManager& scenes = engine_.scenes();
    const std::string loadingScene(kLoadingSceneName);
    if (registerScenes_) registerScenes_(engine_);
    if (!scenes.IsRegistered(loadingScene)) return Fail("the game has no loading scene to start from");

    // Connected before the loading scene opens, hence the test on its name. The scoped connection
    // ends with Start, as the lambda refers to the local loadingScene.
    const engine::ScopedConnection built = scenes.sceneLoaded.AddListener([this, &loadingScene](const engine::Scene& scene) {
        if (scene.name == loadingScene || !firstScene_.empty()) return;
        firstScene_ = scene.name;
        OnFirstSceneBuilt.Invoke(scene);
    });
    if (!scenes.LoadScene(loadingScene)) return Fail("the loading scene could not be opened");
    // Before the start-up services start (their Start, in the first frame).
    if (options_.backendUrl)
        for (GameInitialManager* start : engine_.FindObjectsOfType<GameInitialManager>()) start->backendUrlOverride = options_.backendUrl;
    // These objects come with the loading scene, so the search has to follow LoadScene.
    const auto completions = engine_.FindObjectsOfType<LoadHomeSceneAfterLoadingCompleted>();
    if (completions.empty()) return Fail("the loading scene has nothing that leaves it once the loading is done");

    bool loaded = false;
    const engine::ScopedConnection completed = completions.front()->OnLoadingCompleted.AddListener([this, &loaded] {
        loaded = true;
        ApplyLoadedOptions();
    });
    // What the loading still waits for, should it not complete.
    std::vector<std::string> waiting;
    // Keeps the connections alive until Start returns. A name enters the waiting list when its
    // loader starts and leaves when it completes, so what remains at a timeout is the unfinished
    // work.
    std::vector<engine::ScopedConnection> loaders;
    if (auto* awaitor = completions.front()->gameObject().GetComponent<DependenciesAwaitor>()) {
        loaders.emplace_back(awaitor->OnDependencyStarted.AddListener([&waiting](std::string_view name) { waiting.emplace_back(name); }));
        loaders.emplace_back(awaitor->OnDependencyCompleted.AddListener([&waiting](std::string_view name) {
            waiting.erase(std::remove(waiting.begin(), waiting.end(), name), waiting.end());
        }));
    }

    int framesSinceLoaded = 0;
    for (int frame = 0; frame < options_.maxLoadingFrames; ++frame) {
        // Tested ahead of the quit request, so a hook that stops the start and also quits is
        // reported with its own reason.
        if (!error_.empty()) return false;
        if (engine_.quitRequested()) return Fail("the game quit before its first scene opened");
        // If loading completes in frame N, the count is 1 before N+1 and 2 before N+2, and both
        // run; before N+3 it is 3 > 2 and the start fails.
        if (loaded && ++framesSinceLoaded > kFramesToTheFirstScene)
            return Fail("the loading completed, but no scene followed it");
        engine_.assets().WaitForWorkers();
        try {
            engine_.RunFrame();
        } catch (const std::exception& e) {
            // A scene builder that finds the run unfit for its scene (a service missing, say).
            return Fail(std::string("the game could not start: ") + e.what());
        }
        // The scene may be open and the start still fail, when an OnFirstSceneBuilt hook called
        // Stop during this frame.
        if (!firstScene_.empty()) return error_.empty();
    }
    // Catches an error raised in the last permitted frame, which the check at the top of the loop
    // no longer reaches.
    if (!error_.empty()) return false;
    std::string names;
    for (const std::string& name : waiting) names += (names.empty() ? "" : ", ") + name;
    return Fail("the loading did not complete; still waiting for: " + (names.empty() ? std::string("nothing started") : names));
}

}  // namespace rr
