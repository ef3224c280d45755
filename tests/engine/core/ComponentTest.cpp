// Component hooks: which run, in which order and in which frame.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HookProbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::GameObject;
using rr::test::HookJournal;
using rr::test::HookProbe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ComponentHooks = rr::test::EngineTest;

// Runs small scenes of probed objects frame by frame and compares the hooks that fired with an
// exact expected order. Probe adds a component that journals its hooks under a tag and can run an
// extra action inside one of them. Frames advances the engine, and TakeJournal hands over the
// lines and empties the journal, so each expectation covers just what happened since the previous
// take. Frame counts matter, because the first frame has no FixedUpdate while the later frames
// checked here have one.
TEST_F(ComponentHooks, ObjectMadeBeforeTheFirstFrameWakesAtOnceThenStartsAndUpdates) {
    GameObject& go = GameObject::Create("a");
    Probe(go, "a");
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Awake", "a:OnEnable"));

    Frames(1);  // the first frame of 1/60 s holds no physics step
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(ComponentHooks, ComponentAddedDuringUpdateStartsAndUpdatesInTheNextFrame) {
    GameObject& a = GameObject::Create("a");
    Probe(a, "a").actions["Update"] = [this](HookProbe&) {
        // Update runs every frame, so without this test a new "b" would appear each time. Frames 1
        // and 2 pass first, and their lines are thrown away.
        if (frame() == 3) Probe(GameObject::Create("b"), "b");
    };
    Frames(2);
    TakeJournal();
    Frames(1);
    // "b" wakes inside a's Update, hence its place between a's Update and LateUpdate. It gets no
    // LateUpdate in this frame, since it has not started yet.
    EXPECT_THAT(TakeJournal(), ElementsAre("a:FixedUpdate", "a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate"));
    Frames(1);
    // Start comes before the physics step, so "b" already takes part in this frame's FixedUpdate.
    EXPECT_THAT(TakeJournal(), ElementsAre("b:Start", "a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update",
                                           "a:LateUpdate", "b:LateUpdate"));
}

TEST_F(ComponentHooks, ComponentAddedDuringFixedUpdateStartsAfterThatStepAndUpdatesInTheSameFrame) {
    GameObject& a = GameObject::Create("a");
    Probe(a, "a").actions["FixedUpdate"] = [this](HookProbe& self) {
        Probe(self.gameObject(), "b");
        // Makes the action run once; left in place, it would add another "b" at every physics
        // step.
        self.actions.erase("FixedUpdate");
    };
    Frames(1);  // no physics step yet; the second frame holds the first
    TakeJournal();
    Frames(1);
    // "b" misses the step that created it, but its Start runs before the Update pass, so it joins
    // Update and LateUpdate at once. One added during Update has to wait a frame instead.
    EXPECT_THAT(TakeJournal(), ElementsAre("a:FixedUpdate", "b:Awake", "b:OnEnable", "b:Start", "a:Update", "b:Update",
                                           "a:LateUpdate", "b:LateUpdate"));
}

TEST_F(ComponentHooks, DisabledComponentAwakesWithItsObjectButNeitherEnablesNorStarts) {
    GameObject& go = GameObject::Create("a");
    // The object must be inactive before the probe is added; on an active object the probe would
    // wake inside Probe.
    go.SetActive(false);
    HookProbe& probe = Probe(go, "a");
    probe.setEnabled(false);
    probe.setEnabled(true);  // toggling on an inactive object wakes nothing
    probe.setEnabled(false);
    Frames(3);
    EXPECT_THAT(TakeJournal(), IsEmpty());

    go.SetActive(true);
    Frames(2);
    // Awake depends on the object being active, not on the component being enabled, so it is the
    // one hook to run here, even across two frames.
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Awake"));

    probe.setEnabled(true);
    // OnEnable fires inside setEnabled, whereas Start waits for the next frame.
    EXPECT_THAT(TakeJournal(), ElementsAre("a:OnEnable"));
    Frames(1);  // the sixth frame holds a physics step
    EXPECT_THAT(TakeJournal(), ElementsAre("a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"));
    probe.setEnabled(false);
    Frames(2);
    // Two frames pass after the disabling, yet OnDisable stands alone: no update hook reaches a
    // disabled component.
    EXPECT_THAT(TakeJournal(), ElementsAre("a:OnDisable"));
    EXPECT_FALSE(probe.isActiveAndEnabled());
}

TEST_F(ComponentHooks, TemplatesAreNeverWokenNorUpdated) {
    GameObject& tpl = GameObject::CreateTemplate("tpl");
    // The child is created by the ordinary call; being parented to a template is what makes it
    // one, as isTemplate confirms below.
    GameObject& child = GameObject::Create("child", &tpl.transform());
    HookProbe& probe = Probe(tpl, "tpl");
    Probe(child, "child");
    // These toggles end with the template switched on and its probe enabled, so the silence comes
    // from being a template and not from being inactive.
    tpl.SetActive(false);
    tpl.SetActive(true);
    probe.setEnabled(false);
    probe.setEnabled(true);
    Frames(5);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    EXPECT_TRUE(child.isTemplate());
    EXPECT_FALSE(tpl.activeInHierarchy());
    EXPECT_FALSE(child.activeInHierarchy());
}

TEST_F(ComponentHooks, ObjectUnderAnInactiveParentWakesWhenTheParentIsActivated) {
    GameObject& parent = GameObject::Create("parent");
    parent.SetActive(false);
    GameObject& child = GameObject::Create("child", &parent.transform());
    Probe(child, "child");
    Frames(2);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    // The child's own flag stays on; only the state worked out through its parents is off, and
    // that one holds back the hooks.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());

    parent.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("child:Awake", "child:OnEnable"));
    Frames(1);  // frame 3: one physics step
    EXPECT_THAT(TakeJournal(), ElementsAre("child:Start", "child:FixedUpdate", "child:Update", "child:LateUpdate"));
}

TEST_F(ComponentHooks, DeactivatingAndActivatingCallsOnlyOnDisableAndOnEnable) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    GameObject& off = GameObject::Create("off", &parent.transform());
    Probe(parent, "p");
    Probe(child, "c");
    Probe(off, "off");
    // Switched off by itself after waking, so the parent's later toggles must leave it alone: no
    // "off" line may appear below.
    off.SetActive(false);
    Frames(1);
    TakeJournal();

    parent.SetActive(false);
    // The parent hears it before the child, the reverse of the order used in destruction.
    EXPECT_THAT(TakeJournal(), ElementsAre("p:OnDisable", "c:OnDisable"));
    Frames(3);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    parent.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("p:OnEnable", "c:OnEnable"));
    Frames(1);
    // No Start here: both components had theirs in the first frame, and activating again does not
    // repeat it.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("p:FixedUpdate", "c:FixedUpdate", "p:Update", "c:Update", "p:LateUpdate", "c:LateUpdate"));
    parent.SetActive(true);  // no change, no hook
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(ComponentHooks, OnDestroyRunsOnlyForComponentsThatAwoke) {
    GameObject& asleep = GameObject::Create("asleep");
    asleep.SetActive(false);
    Probe(asleep, "asleep");
    GameObject& awake = GameObject::Create("awake");
    // The probe wakes inside Probe and is then disabled; the OnDisable from that is dropped with
    // the journal below.
    Probe(awake, "awake").setEnabled(false);
    TakeJournal();

    engine::Destroy(asleep);
    engine::Destroy(awake);
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("awake:OnDestroy"));  // disabled: no OnDisable either
}

// A component disabled and enabled again by another one's Update, before or after its own turn.
class ReEnabledInAFrame : public ComponentHooks, public ::testing::WithParamInterface<bool> {};

// Components of one object update in the order they were added, so the order of creation decides
// the case. If "toggled" comes first, it has already updated when it is switched off and on, and
// must not update again. If it comes second, it is switched before its turn and must not lose it.
TEST_P(ReEnabledInAFrame, UpdatesExactlyOncePerFrame) {
    const bool toggledAfterItsTurn = GetParam();
    GameObject& go = GameObject::Create("go");
    HookProbe* toggled = nullptr;
    HookProbe* toggler = nullptr;
    if (toggledAfterItsTurn) {
        toggled = &Probe(go, "toggled");
        toggler = &Probe(go, "toggler");
    } else {
        toggler = &Probe(go, "toggler");
        toggled = &Probe(go, "toggled");
    }
    toggler->actions["Update"] = [toggled](HookProbe&) {
        toggled->setEnabled(false);
        toggled->setEnabled(true);
    };
    Frames(4);
    const HookJournal lines = TakeJournal();
    // Four frames, four updates: 3 would mean a lost turn, 5 or more a repeated one.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "toggled:Update"), 4);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "toggled:LateUpdate"), 4);
    // It is enabled again in each of the four frames, but Start belongs to the component's life
    // and not to each enabling.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "toggled:Start"), 1);
}

INSTANTIATE_TEST_SUITE_P(BeforeAndAfterItsTurn, ReEnabledInAFrame, ::testing::Bool());

TEST_F(ComponentHooks, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    engine::LogCapture log;
    GameObject& go = GameObject::Create("thrower");
    // Keeps Awake from running until the throwing actions are in place.
    go.SetActive(false);
    HookProbe& bad = Probe(go, "bad");
    bad.actions["Awake"] = [](HookProbe&) { throw std::runtime_error("no awake"); };
    bad.actions["Update"] = [](HookProbe&) { throw std::runtime_error("no update"); };
    go.SetActive(true);
    Probe(GameObject::Create("good"), "good");
    Frames(1);

    const auto errors = log.texts(engine::LogLevel::Error);
    // One frame gives one failed Awake and one failed Update. More frames would add an Update
    // error each.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "HookProbe.Awake on 'thrower' threw: no awake");
    EXPECT_EQ(errors[1], "HookProbe.Update on 'thrower' threw: no update");
    const HookJournal lines = TakeJournal();
    // The failed Awake stops neither the component's own OnEnable nor, below, the update of
    // another object.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "bad:OnEnable"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "good:Update"), lines.end());
}

TEST_F(ComponentHooks, ApplicationPauseReachesRunningComponentsAndQuitReachesWokenOnes) {
    GameObject& on = GameObject::Create("on");
    Probe(on, "on");
    GameObject& disabled = GameObject::Create("disabled");
    // Awake but disabled, which tells the two events apart: it must miss Pause and still hear
    // Quit. "asleep" never woke and must hear neither.
    Probe(disabled, "disabled").setEnabled(false);
    GameObject& asleep = GameObject::Create("asleep");
    asleep.SetActive(false);
    Probe(asleep, "asleep");
    bool paused = false;
    int quitting = 0;
    engine_.applicationPaused.AddListener([&](bool p) { paused = p; });
    engine_.applicationQuitting.AddListener([&] { ++quitting; });
    TakeJournal();

    engine_.SetApplicationPaused(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("on:Pause"));
    EXPECT_TRUE(paused);
    engine_.Quit();
    // The second call must change nothing: each component hears Quit once and the listener counts
    // 1.
    engine_.Quit();
    EXPECT_THAT(TakeJournal(), ElementsAre("on:Quit", "disabled:Quit"));
    EXPECT_EQ(quitting, 1);
    EXPECT_TRUE(engine_.quitRequested());
}

}  // namespace
