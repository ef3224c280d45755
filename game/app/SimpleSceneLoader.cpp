/*
 * Starts scene loads on request and reports active-scene changes to analytics. LoadSceneAsync
 * checks the name with the engine's scene manager, then either calls StartLoad at once or hands it
 * to the cover as a callback. Reporting runs apart from that path: Awake adds a listener to the
 * scene manager and OnDestroy cuts it, so a change is reported whoever asked for the load.
 */
#include "game/app/SimpleSceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/app/CoverLoadingPresenter.h"
#include "game/services/AnalyticService.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace rr {

void SimpleSceneLoader::Awake() {
    _sceneChanged = gameObject().engine().scenes().activeSceneChanged.AddListener(
        [this](const engine::Scene& previous, const engine::Scene& now) { OnActiveSceneChanged(previous, now); });
}

void SimpleSceneLoader::OnDestroy() {
    // The listener captures this, so it is cut before the base class's own teardown runs.
    _sceneChanged.Disconnect();
    SingletonMono::OnDestroy();
}

void SimpleSceneLoader::LoadSceneAsync(SceneName sceneName, bool showLoadingCover) {
    engine::SceneManager& scenes = gameObject().engine().scenes();
    if (const std::string name(ToString(sceneName)); !scenes.IsRegistered(name)) {
        // A cover raised for a load that can never complete would stay up for good.
        engine::Log::Error("SimpleSceneLoader: the scene '" + name + "' is not in this build; staying in '" +
                           scenes.activeScene().name + "'");
        return;
    }
    if (!showLoadingCover) {
        StartLoad(sceneName, {});
        return;
    }
    // The loader and the cover both outlive the switch; the references only guard a run that ends
    // in between.
    engine::Ref<SimpleSceneLoader> self(this);
    engine::Ref<CoverLoadingPresenter> cover(CoverLoadingPresenter::Instance());
    if (!cover) {
        StartLoad(sceneName, {});
        return;
    }
    // The nested callbacks fix the order: cover shown, then the load, then the cover hidden by the
    // load's own callback. If the loader is gone when Show calls back, no load starts.
    cover->Show(this, [self, cover, sceneName] {
        if (!self) return;
        self->StartLoad(sceneName, [self, cover] {
            if (cover) cover->Hide(self.raw(), {});
        });
    });
}

void SimpleSceneLoader::StartLoad(SceneName sceneName, std::function<void()> onLoaded) {
    gameObject().engine().scenes().LoadSceneAsync(std::string(ToString(sceneName)), std::move(onLoaded));
}

void SimpleSceneLoader::OnActiveSceneChanged(const engine::Scene& previous, const engine::Scene& now) {
    std::string eventName = "scene_" + now.name;
    // Only the event name is lowercased: a scene called Home gives "scene_home", while the "now"
    // parameter stays "Home". Taking unsigned char keeps tolower defined for bytes above 127.
    std::transform(eventName.begin(), eventName.end(), eventName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    AnalyticParams params{{"prev", previous.IsValid() ? previous.name : std::string("on_open")}, {"now", now.name}};
    if (AnalyticService* analytics = AnalyticService::Instance())
        analytics->LogEvent(eventName, params, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
}

}  // namespace rr
