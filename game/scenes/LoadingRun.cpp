#include "game/scenes/LoadingRun.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "game/app/DependenciesAwaitor.h"
#include "game/scenes/LoadingScene.h"

#include <algorithm>
#include <memory>

namespace rr::scenes {
namespace {

// The ten loaders in the order they can start.
constexpr std::string_view kLoaders[] = {"JsonFileDatabase", "ObjectTemplateDatabase", "AnimationDatabase",
                                         "SpriteDatabase",   "FirebaseFetcher",        "MapSettingDatabase",
                                         "ShopData",         "GachaSystem",            "GameSettingLoader",
                                         "PlayerData"};

// What the awaitor's listeners write; shared with them, as they may outlive the call.
struct Notes {
    LoadingRun run;
    std::vector<std::string> started, done;
};

}  // namespace

LoadingRun RunLoadingScene(engine::Engine& engine, int maxFrames, bool noteSteps) {
    auto notes = std::make_shared<Notes>();
    // The registration outlives this call: a later load of the scene must not write here.
    auto built = std::make_shared<LoadingSceneObjects>();
    RegisterLoadingScene(engine, [built](const LoadingSceneObjects& made) { *built = made; });
    engine.scenes().LoadScene(std::string(kLoadingSceneName));

    const auto note = [&engine, notes, noteSteps](LoadingStep step) {
        if (!noteSteps) return;
        step.time = engine.time().time;
        step.frame = engine.time().frameCount;
        notes->run.steps.push_back(std::move(step));
    };
    DependenciesAwaitor& awaitor = *built->awaitor;
    awaitor.OnDependencyStarted.AddListener([notes, note](std::string_view name) {
        notes->started.emplace_back(name);
        note({LoadingStep::Kind::Start, std::string(name)});
    });
    awaitor.OnDependencyCompleted.AddListener([notes, note](std::string_view name) {
        notes->done.emplace_back(name);
        note({LoadingStep::Kind::Done, std::string(name)});
    });
    awaitor.OnDependenciesProgress.AddListener([note](float p) { note({LoadingStep::Kind::Progress, {}, p}); });
    awaitor.OnAllDependenciesCompleted.AddListener([notes] { notes->run.completed = true; });

    const std::uint64_t firstFrame = engine.time().frameCount;
    for (int i = 0; i < maxFrames && !notes->run.completed && !engine.quitRequested(); ++i) {
        // Every read started in a frame is finished before the next frame begins, so that a
        // headless run takes the same frames each time, however fast the disk is.
        engine.assets().WaitForWorkers();
        engine.RunFrame();
    }
    LoadingRun run = notes->run;
    run.frames = engine.time().frameCount - firstFrame;
    run.seconds = engine.time().time;
    for (std::string_view name : kLoaders) {
        if (std::find(notes->done.begin(), notes->done.end(), name) != notes->done.end()) continue;
        const bool wasStarted = std::find(notes->started.begin(), notes->started.end(), name) != notes->started.end();
        run.unfinished.emplace_back(std::string(name), wasStarted);
    }
    return run;
}

}  // namespace rr::scenes
