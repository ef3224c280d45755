// Scenes: registering, switching at the next frame, notifications and objects kept across switches.

#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Scene;
using ::testing::ElementsAre;

TEST(SceneFirstLoad, ReportsAnInvalidPreviousSceneAndCompletesAfterTheSwitch) {
    engine::Engine engine;
    std::vector<std::string> events;
    // Register only stores the builder. The empty event list checked after LoadSceneAsync below
    // shows that it does not run until the load itself.
    engine.scenes().Register("Home", [&] {
        events.push_back("build");
        GameObject::Create("home object");
    });
    // The previous scene is invalid on the first load, so its validity is tested before its name
    // is used.
    engine.scenes().activeSceneChanged.AddListener([&](const Scene& previous, const Scene& next) {
        events.push_back("changed " + std::string(previous.IsValid() ? previous.name : "<none>") + " -> " + next.name);
    });
    // This listener must stay silent here: the exact match on events below has no "unloaded"
    // entry, as there was no scene to leave.
    engine.scenes().sceneUnloaded.AddListener([&](const Scene&) { events.push_back("unloaded"); });
    engine.scenes().LoadSceneAsync("Home", [&] { events.push_back("completed"); });
    // The request is only queued: nothing has been built and no scene is active until RunFrame
    // carries out the switch.
    EXPECT_TRUE(engine.scenes().loadPending());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(engine.scenes().activeScene().IsValid());

    engine.RunFrame();
    EXPECT_THAT(events, ElementsAre("build", "changed <none> -> Home", "completed"));
    EXPECT_EQ(engine.scenes().activeScene().name, "Home");
    EXPECT_EQ(engine.scenes().GetRootGameObjects(engine.scenes().activeScene()).size(), 1u);
}

class Scenes : public rr::test::EngineTest {
protected:
    // The base class is built first, so engine_ is ready here. The child hangs below "level root",
    // so a loaded Level has exactly one root object. The probe on the root writes its hooks to the
    // journal as "level:...".
    Scenes() {
        engine_.scenes().Register("Level", [this] {
            ++levelBuilds;
            GameObject& root = GameObject::Create("level root");
            GameObject::Create("level child", &root.transform());
            Probe(root, "level");
        });
    }
    int levelBuilds = 0;
};

TEST_F(Scenes, SwitchDestroysTheOldSceneAndKeepsObjectsMarkedToSurvive) {
    GameObject& old = GameObject::Create("old");
    GameObject& oldChild = GameObject::Create("old child", &old.transform());
    Probe(old, "old");
    GameObject& kept = GameObject::Create("kept");
    GameObject& keptChild = GameObject::Create("kept child", &kept.transform());
    // Only the root is marked. The child is never marked, so its survival below shows that the
    // whole tree is kept.
    engine::DontDestroyOnLoad(kept);
    // Plain references cannot tell whether their object still lives, so a Ref is taken for each
    // object before the switch. It tests false once the object is destroyed.
    Ref<GameObject> oldRef = old;
    Ref<GameObject> oldChildRef = oldChild;
    Ref<GameObject> keptRef = kept;
    Ref<GameObject> keptChildRef = keptChild;
    const Scene test = engine_.scenes().activeScene();

    std::vector<std::string> events;
    bool oldGoneWhenUnloaded = false;
    engine_.scenes().sceneUnloaded.AddListener([&](const Scene& s) {
        events.push_back("unloaded " + s.name);
        // Looked at inside the listener because the order matters: after the frame both objects
        // are gone anyway, which would not show that they went before the notification.
        oldGoneWhenUnloaded = !oldRef && !oldChildRef;
    });
    engine_.scenes().activeSceneChanged.AddListener(
        [&](const Scene& previous, const Scene& next) { events.push_back(previous.name + " -> " + next.name); });
    engine_.scenes().LoadSceneAsync("Level", [&] { events.push_back("completed"); });
    Frames(1);
    TakeJournal();
    EXPECT_FALSE(oldRef);  // the switch happened at the start of that frame

    EXPECT_THAT(events, ElementsAre("unloaded Test", "Test -> Level", "completed"));
    EXPECT_TRUE(oldGoneWhenUnloaded);
    EXPECT_TRUE(keptRef);
    EXPECT_TRUE(keptChildRef);
    // The kept object has left "Test" for a scene of its own, which is why it is not counted among
    // the roots of Level below.
    EXPECT_EQ(kept.scene().name, "DontDestroyOnLoad");
    EXPECT_EQ(engine_.scenes().activeScene().name, "Level");
    EXPECT_NE(engine_.scenes().activeScene(), test);
    EXPECT_EQ(levelBuilds, 1);
    const auto roots = engine_.scenes().GetRootGameObjects(engine_.scenes().activeScene());
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "level root");
    EXPECT_EQ(roots[0]->scene(), engine_.scenes().activeScene());
}

TEST_F(Scenes, OldSceneObjectsHearOnDestroyBeforeTheNewSceneIsBuilt) {
    Probe(GameObject::Create("old"), "old");
    // Drops the lines "old" wrote while it was set up, so that the next journal starts with the
    // switch.
    TakeJournal();
    engine_.scenes().LoadSceneAsync("Level");
    Frames(1);
    const auto lines = TakeJournal();
    // Guards the begin() + 4 below. The same frame may write further lines after these four, and
    // they are left unchecked.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 4),
                ElementsAre("old:OnDisable", "old:OnDestroy", "level:Awake", "level:OnEnable"));
}

TEST_F(Scenes, ChildCannotBeKeptOnItsOwn) {
    engine::LogCapture log;
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    Ref<GameObject> childRef = child;
    // The child belongs to a parent that is going away, so the request is refused with one warning
    // and the child is destroyed along with its parent.
    engine::DontDestroyOnLoad(child);
    EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 1u);
    engine_.scenes().LoadSceneAsync("Level");
    Frames(1);
    EXPECT_FALSE(childRef);
}

TEST_F(Scenes, ReloadBuildsTheActiveSceneAfresh) {
    // Called outside a hook, LoadScene switches at once: the next line already reads Level as the
    // active scene, with no frame in between.
    engine_.scenes().LoadScene("Level");
    const Scene first = engine_.scenes().activeScene();
    Ref<GameObject> firstRoot = engine_.scenes().GetRootGameObjects(first)[0];
    int completed = 0;
    engine_.scenes().ReloadActiveScene([&] { ++completed; });
    // Reloading is deferred like LoadSceneAsync, so the old root lives on until the next frame
    // starts.
    EXPECT_TRUE(firstRoot);
    Frames(1);
    EXPECT_FALSE(firstRoot);
    EXPECT_EQ(completed, 1);
    // One build from LoadScene and one from the reload.
    EXPECT_EQ(levelBuilds, 2);
    EXPECT_EQ(engine_.scenes().activeScene().name, "Level");
    // The name is the same but the scene is not: comparing scenes tells two loads of one name
    // apart.
    EXPECT_NE(engine_.scenes().activeScene(), first);
    EXPECT_EQ(engine_.scenes().GetRootGameObjects(engine_.scenes().activeScene()).size(), 1u);
}

TEST_F(Scenes, UnknownSceneIsAnErrorAndChangesNothing) {
    engine::LogCapture log;
    GameObject& stays = GameObject::Create("stays");
    Ref<GameObject> ref = stays;
    const Scene before = engine_.scenes().activeScene();
    bool completed = false;
    engine_.scenes().LoadSceneAsync("Nowhere", [&] { completed = true; });
    EXPECT_FALSE(engine_.scenes().LoadScene("Nowhere"));
    EXPECT_FALSE(engine_.scenes().loadPending());
    // Frames are run so that a load queued by mistake would have its chance to happen before the
    // checks.
    Frames(2);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(ref);
    EXPECT_EQ(engine_.scenes().activeScene(), before);
    const auto errors = log.texts(engine::LogLevel::Error);
    // One error from each of the two calls. The count is asserted because errors[0] is read next.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'Nowhere'"), std::string::npos);
}

TEST_F(Scenes, ImmediateLoadFromAHookWaitsForTheNextFrame) {
    engine::LogCapture log;
    GameObject& caller = GameObject::Create("caller");
    Ref<GameObject> callerRef = caller;
    bool callerAliveAfterTheCall = false;
    Probe(caller, "caller").actions["Update"] = [&](rr::test::HookProbe& self) {
        // The load is accepted, hence true, but put off. Switching at once would destroy the
        // caller while its own Update is still running.
        EXPECT_TRUE(engine_.scenes().LoadScene("Level"));
        callerAliveAfterTheCall = self.alive() && self.gameObject().alive();
        self.actions.erase("Update");
    };
    Frames(1);
    EXPECT_TRUE(callerAliveAfterTheCall);
    EXPECT_TRUE(callerRef);
    // The frame that asked for the load ends in the old scene, with one warning about the delay.
    // The following frame makes the switch.
    EXPECT_EQ(engine_.scenes().activeScene().name, "Test");
    EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 1u);
    Frames(1);
    EXPECT_FALSE(callerRef);
    EXPECT_EQ(engine_.scenes().activeScene().name, "Level");
}

TEST_F(Scenes, ObjectsMadeWhileTheOldSceneIsTornDownGoWithIt) {
    // The object is born in the middle of the switch, after its scene has begun to go. It must
    // neither outlive that scene nor turn up in Level.
    Probe(GameObject::Create("spawner"), "spawner").actions["OnDestroy"] = [](rr::test::HookProbe&) {
        GameObject::Create("made in OnDestroy");
    };
    engine_.scenes().LoadSceneAsync("Level");
    Frames(1);
    for (const auto& object : engine_.objects()) EXPECT_NE(object->name(), "made in OnDestroy");
}

}  // namespace
