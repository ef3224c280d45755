/*
 * Registers a scene that holds one sample object, and answers both queries by searching the
 * engine's objects on each call, so no pointer outlives the scene.
 */
#include "game/scenes/SampleReadContentsScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/content/SampleReadContents.h"

namespace rr::scenes {
namespace {

const SampleReadContents* TheSample() {
    const auto samples = engine::Engine::current().FindObjectsOfType<SampleReadContents>();
    // With several samples the first one found answers; null makes both queries return false.
    return samples.empty() ? nullptr : samples.front();
}

}  // namespace

void RegisterSampleReadContentsScene() {
    engine::Engine::current().scenes().Register(kSampleReadContentsScene, [] {
        engine::GameObject::Create("SampleReadContents").AddComponent<SampleReadContents>();
    });
}

bool SampleReadContentsFinished() {
    const SampleReadContents* sample = TheSample();
    return sample && sample->finished();
}

bool SampleReadContentsFailed() {
    const SampleReadContents* sample = TheSample();
    return sample && sample->failed();
}

}  // namespace rr::scenes
