// Switching scenes: the analytics report of every active-scene change, loads behind the cover and
// its holders, the first switch after the loading, and objects kept across switches.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/app/CoverLoadingPresenter.h"
#include "game/app/DependenciesAwaitor.h"
#include "game/app/DontDestroyObject.h"
#include "game/app/LoadHomeSceneAfterLoadingCompleted.h"
#include "game/app/SimpleSceneLoader.h"
#include "game/data/PlayerData.h"
#include "game/services/AnalyticService.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace rr {
namespace {

using engine::GameObject;

// Three scenes, none loaded yet. "Loading" holds the run-wide loader and the cover (kept across
// switches); each build of "Home" and "Gameplay" is counted, with the cover's alpha at that moment.
class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() {
        engine_.scenes().Register("Loading", [this] {
            GameObject& awaitorObject = GameObject::Create("DependenciesAwaitor");
            awaitor = &awaitorObject.AddComponent<DependenciesAwaitor>();
            awaitor->setEnabled(false);  // the test says when the loading is over
            awaitorObject.AddComponent<LoadHomeSceneAfterLoadingCompleted>();
            if (loader) return;  // the run-wide objects are made once
            GameObject& services = GameObject::Create("Services");
            services.AddComponent<AnalyticService>();
            loader = &services.AddComponent<SimpleSceneLoader>();
            services.AddComponent<DontDestroyObject>();
            GameObject& cover = GameObject::Create("Cover");
            group = &cover.AddComponent<engine::CanvasGroup>();
            cover.SetActive(false);  // its reference is set before it wakes
            presenter = &cover.AddComponent<CoverLoadingPresenter>();
            presenter->canvasGroup = group;
            cover.AddComponent<DontDestroyObject>();
            cover.SetActive(true);
        });
        for (const char* name : {"Home", "Gameplay"})
            engine_.scenes().Register(name, [this, name] { builds.emplace_back(name, group ? group->alpha : -1.0f); });
    }

    std::vector<std::pair<std::string, std::string>> ParamsOf(const std::string& event) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : AnalyticService::Instance()->localAnalytics()->EventsNamed(event))
            for (const auto& p : *e.parameters) out.emplace_back(p.key, ToText(p.value));
        return out;
    }

    engine::LogCapture log_;
    engine::Engine engine_;
    SimpleSceneLoader* loader = nullptr;
    CoverLoadingPresenter* presenter = nullptr;
    engine::CanvasGroup* group = nullptr;
    DependenciesAwaitor* awaitor = nullptr;
    std::vector<std::pair<std::string, float>> builds;
};

using Params = std::vector<std::pair<std::string, std::string>>;  // (key, text), in order

TEST_F(SceneLoaderTest, EveryActiveSceneChangeIsReportedWithThePreviousAndTheNewName) {
    engine_.scenes().LoadScene("Loading");
    EXPECT_EQ(ParamsOf("scene_loading"), (Params{{"prev", "on_open"}, {"now", "Loading"}}));
    loader->LoadSceneAsync(SceneName::Home, false);
    EXPECT_TRUE(builds.empty());  // asynchronous: the switch comes with the next frame
    engine_.RunFrame();
    ASSERT_EQ(builds.size(), 1u);
    EXPECT_EQ(ParamsOf("scene_home"), (Params{{"prev", "Loading"}, {"now", "Home"}}));
    loader->LoadSceneAsync(SceneName::Gameplay, false);
    engine_.RunFrame();
    EXPECT_EQ(ParamsOf("scene_gameplay"), (Params{{"prev", "Home"}, {"now", "Gameplay"}}));
    engine_.scenes().ReloadActiveScene();  // a restart is a change too
    engine_.RunFrame();
    EXPECT_EQ(ParamsOf("scene_gameplay"), (Params{{"prev", "Home"}, {"now", "Gameplay"}, {"prev", "Gameplay"}, {"now", "Gameplay"}}));
}

TEST_F(SceneLoaderTest, ACoveredLoadAskedForTwiceLoadsOnceAndTheCoverFadesOutOnce) {
    for (const float timeScale : {1.0f, 0.0f}) {  // a paused game switches scenes all the same
        SCOPED_TRACE(timeScale);
        builds.clear();
        engine_.scenes().LoadScene("Loading");
        EXPECT_FLOAT_EQ(group->alpha, 0.0f);
        EXPECT_FALSE(group->blocksRaycasts);
        engine::Time::setTimeScale(timeScale);

        loader->LoadSceneAsync(SceneName::Home, true);
        EXPECT_TRUE(group->blocksRaycasts);  // taps are held from the start of the fade
        engine_.RunFrames(3);
        loader->LoadSceneAsync(SceneName::Home, true);  // the second tap
        EXPECT_EQ(presenter->showRef(), 1);

        std::vector<float> alphas;
        for (int i = 0; i < 60; ++i) {
            engine_.RunFrame();
            alphas.push_back(group->alpha);
        }
        ASSERT_EQ(builds.size(), 1u);
        EXPECT_EQ(builds[0].first, "Home");
        EXPECT_FLOAT_EQ(builds[0].second, 1.0f);  // the switch happens behind the full cover
        // Up to 1, then down to 0, once.
        int falls = 0;
        for (std::size_t i = 1; i < alphas.size(); ++i) falls += alphas[i] < alphas[i - 1] && alphas[i - 1] == 1.0f;
        EXPECT_EQ(falls, 1);
        EXPECT_FLOAT_EQ(alphas.back(), 0.0f);
        EXPECT_EQ(presenter->showRef(), 0);
        EXPECT_FALSE(group->interactable);
        EXPECT_FALSE(group->blocksRaycasts);
        engine::Time::setTimeScale(1.0f);

        loader->LoadSceneAsync(SceneName::Gameplay, true);  // the cover is free again
        engine_.RunFrames(60);
        ASSERT_EQ(builds.size(), 2u);
        EXPECT_EQ(builds[1].first, "Gameplay");
    }
}

TEST_F(SceneLoaderTest, TheCoverCountsItsHoldersAndHidesWhenTheLastLetsGo) {
    engine_.scenes().LoadScene("Loading");
    int a = 0, b = 0;
    int shownA = 0, shownB = 0, hidden = 0;
    presenter->Show(&a, [&] { ++shownA; });
    presenter->Show(&b, [&] { ++shownB; });  // already coming up: no report for b
    presenter->Show(&a, {});                 // a holds it already: not counted twice
    EXPECT_EQ(presenter->showRef(), 2);
    engine_.RunFrames(30);
    EXPECT_EQ(shownA, 1);
    EXPECT_EQ(shownB, 0);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);

    int stranger = 0;
    presenter->Hide(&stranger, [&] { ++hidden; });  // not a holder, and the cover is held: stays
    presenter->Hide(&a, [&] { ++hidden; });         // b still holds it
    engine_.RunFrames(30);
    EXPECT_EQ(hidden, 0);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    presenter->Hide(&b, [&] { ++hidden; });
    EXPECT_FALSE(group->interactable);  // at once, before the fade
    engine_.RunFrames(30);
    EXPECT_EQ(hidden, 1);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    presenter->Hide(&stranger, [&] { ++hidden; });  // nobody holds it: a stranger may hide it
    engine_.RunFrames(30);
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(presenter->showRef(), 0);
}

TEST_F(SceneLoaderTest, AfterTheLoadingANewPlayerGoesStraightIntoALevel) {
    const struct {
        int completed;
        const char* scene;
    } cases[] = {{0, "Gameplay"}, {1, "Home"}, {4, "Home"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.completed);
        builds.clear();
        engine_.scenes().LoadScene("Loading");
        SingletonMono<PlayerData>::Instance()->playerRecord.numberOfSongCompleted = c.completed;
        awaitor->OnAllDependenciesCompleted.Invoke();
        engine_.RunFrame();
        ASSERT_EQ(builds.size(), 1u);
        EXPECT_EQ(builds[0].first, c.scene);
        EXPECT_FLOAT_EQ(builds[0].second, 0.0f);  // no cover: the loading screen is still up
    }
}

TEST_F(SceneLoaderTest, MarkedObjectsOutliveTheSwitchAndOthersGo) {
    engine_.scenes().LoadScene("Loading");
    GameObject& kept = GameObject::Create("Kept");
    kept.AddComponent<DontDestroyObject>();
    GameObject& dropped = GameObject::Create("Dropped");
    engine::Ref<GameObject> keptRef(kept), droppedRef(dropped);
    loader->LoadSceneAsync(SceneName::Home, false);
    engine_.RunFrame();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(droppedRef);
    EXPECT_EQ(loader, SimpleSceneLoader::Instance());  // the loader itself lives on
}

}  // namespace
}  // namespace rr
