#include "game/scenes/SampleReadContentsScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/content/SampleReadContents.h"

namespace rr::scenes {

void RegisterSampleReadContentsScene() {
    engine::Engine::current().scenes().Register(kSampleReadContentsScene, [] {
        engine::GameObject::Create("SampleReadContents").AddComponent<SampleReadContents>();
    });
}

bool SampleReadContentsFinished() {
    const auto samples = engine::Engine::current().FindObjectsOfType<SampleReadContents>();
    return !samples.empty() && samples.front()->finished();
}

}  // namespace rr::scenes
