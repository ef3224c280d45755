// Deferred destruction: Destroy takes effect at the end of the frame.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HookProbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

using engine::Destroy;
using engine::GameObject;
using engine::Ref;
using rr::test::HookJournal;
using rr::test::HookProbe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks that Destroy only marks its target, which goes on taking part in the frame, and that the
// flush at the frame's end removes it with its children and runs OnDisable and OnDestroy. Tests
// keep Ref handles to the doomed objects, run frames, and then look at the handles, the engine's
// object list, the pending count and the hook journal. Plain references must not be used after the
// flush, so what is gone is examined through a Ref.
class Destruction : public rr::test::EngineTest {
protected:
    // Compares addresses without following `go`, so it can be given the raw pointer of an object
    // that is already gone.
    bool Listed(const GameObject* go) const {
        const auto& all = engine_.objects();
        return std::any_of(all.begin(), all.end(), [go](const auto& o) { return o.get() == go; });
    }
};

TEST_F(Destruction, TakesEffectAtTheEndOfTheFrameWithTheChildren) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    GameObject& other = GameObject::Create("other");
    Probe(parent, "parent");
    Probe(child, "child");
    Ref<GameObject> parentRef = parent;
    Ref<GameObject> childRef = child;
    Ref<HookProbe> childProbe = child.GetComponent<HookProbe>();
    bool seenPendingInLateUpdate = false;
    HookProbe& destroyer = Probe(other, "other");
    // The watcher sits on "other", outside the doomed tree, and looks in LateUpdate, after the
    // Update that calls Destroy but before the flush.
    Probe(other, "watch").actions["LateUpdate"] = [&](HookProbe&) {
        seenPendingInLateUpdate =
            parentRef && parentRef->alive() && parentRef->destroyPending() && childRef && childRef->destroyPending();
    };
    Frames(2);
    // Two frames without a Destroy show that the flag does not become true by itself.
    EXPECT_FALSE(seenPendingInLateUpdate);
    TakeJournal();

    // Set only now, so that the destruction falls in the single frame run below.
    destroyer.actions["Update"] = [&](HookProbe&) { Destroy(parent); };

    engine_.RunFrame();
    EXPECT_TRUE(seenPendingInLateUpdate);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childProbe);
    // get() gives null for a gone object, while raw() still returns the old address, which Listed
    // needs.
    EXPECT_EQ(parentRef.get(), nullptr);
    EXPECT_TRUE(parentRef == nullptr);
    EXPECT_FALSE(Listed(parentRef.raw()));
    EXPECT_FALSE(Listed(childRef.raw()));
    EXPECT_TRUE(Listed(&other));
    // The children go first; each component hears OnDisable, then OnDestroy.
    const HookJournal lines = TakeJournal();
    // The frame's ordinary hooks come first in the journal; the flush adds the last four lines,
    // two for each of two components.
    const HookJournal tail(lines.end() - 4, lines.end());
    EXPECT_THAT(tail, ElementsAre("child:OnDisable", "child:OnDestroy", "parent:OnDisable", "parent:OnDestroy"));
}

TEST_F(Destruction, DestroyingTwiceOrAChildOfADestroyedParentIsHarmless) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    Probe(child, "child");
    Destroy(parent);
    Destroy(parent);
    Destroy(child);
    // Three calls leave one entry: the repeat is dropped, and the child is already covered by its
    // parent.
    EXPECT_EQ(engine_.pendingDestroyCount(), 1u);
    Frames(1);
    const HookJournal lines = TakeJournal();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "child:OnDestroy"), 1);
    EXPECT_TRUE(engine_.objects().empty());
    EXPECT_EQ(engine_.pendingDestroyCount(), 0u);
}

TEST_F(Destruction, DestroyingAComponentRemovesJustIt) {
    GameObject& go = GameObject::Create("go");
    HookProbe& doomed = Probe(go, "doomed");
    Probe(go, "kept");
    Ref<HookProbe> doomedRef = doomed;
    Frames(1);
    TakeJournal();

    Destroy(doomed);
    // Until the flush the component is both alive and pending, so its Ref still reads as set.
    EXPECT_TRUE(doomedRef);
    EXPECT_TRUE(doomed.destroyPending());
    Frames(1);
    EXPECT_FALSE(doomedRef);
    EXPECT_TRUE(go.alive());
    ASSERT_EQ(go.components().size(), 1u);
    // Both probes have the same type, so the tag is what shows that the right one stayed.
    EXPECT_EQ(go.GetComponent<HookProbe>()->tag, "kept");
    // The second frame holds a physics step; the doomed component takes part until the frame ends.
    EXPECT_THAT(TakeJournal(), ElementsAre("doomed:FixedUpdate", "kept:FixedUpdate", "doomed:Update", "kept:Update",
                                           "doomed:LateUpdate", "kept:LateUpdate", "doomed:OnDisable",
                                           "doomed:OnDestroy"));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("kept:FixedUpdate", "kept:Update", "kept:LateUpdate"));
}

TEST_F(Destruction, ComponentDestroyingItsOwnObjectInUpdate) {
    GameObject& go = GameObject::Create("self");
    Ref<GameObject> ref = go;
    Probe(go, "self").actions["Update"] = [](HookProbe& self) {
        // Destroys the object and then the component that is running. Both requests lead to one
        // OnDisable and one OnDestroy, and the running action can finish because nothing is
        // removed before the frame ends.
        Destroy(self.gameObject());
        Destroy(self);
    };
    Probe(go, "next");
    Frames(1);
    EXPECT_FALSE(ref);
    // "next" belongs to the doomed object too, yet it still gets its Update and LateUpdate.
    // FixedUpdate is missing because this is the first frame.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("self:Awake", "self:OnEnable", "next:Awake", "next:OnEnable", "self:Start", "next:Start",
                            "self:Update", "next:Update", "self:LateUpdate", "next:LateUpdate", "self:OnDisable",
                            "self:OnDestroy", "next:OnDisable", "next:OnDestroy"));
    Frames(2);
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(Destruction, OnDestroyMayDestroyOtherObjectsInTheSameFlush) {
    GameObject& first = GameObject::Create("first");
    GameObject& second = GameObject::Create("second");
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    Ref<GameObject> secondRef = second;
    Ref<GameObject> parentRef = parent;
    // This Destroy is called while the flush is already running, so it has to be picked up by the
    // same flush.
    Probe(first, "first").actions["OnDestroy"] = [&second](HookProbe&) { Destroy(second); };
    Probe(second, "second");
    // A child whose OnDestroy takes its parent along.
    Probe(child, "child").actions["OnDestroy"] = [](HookProbe& self) {
        // The parent was never asked for directly; it is requested while its own child is being
        // taken apart.
        Destroy(self.transform().parent()->gameObject());
    };
    Destroy(first);
    Destroy(child);
    // A single frame must be enough. If requests made during a flush waited for the next one,
    // "second" and "parent" would still be listed.
    Frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(engine_.objects().empty());
    EXPECT_EQ(engine_.pendingDestroyCount(), 0u);
}

TEST_F(Destruction, RoutineStartedByOnDestroyDoesNotOutliveItsComponent) {
    GameObject& go = GameObject::Create("go");
    bool resumed = false;
    Probe(go, "p").actions["OnDestroy"] = [&resumed](HookProbe& self) {
        // The flag goes in as an argument, not a capture: the lambda is a temporary, and a
        // coroutine that resumed later would find its captures gone. The reference parameter is
        // kept in the coroutine's own frame.
        self.StartCoroutine([](bool& r) -> engine::Routine {
            co_await engine::NextFrame{};
            r = true;
        }(resumed));
    };
    Destroy(go);
    // The component goes in the first frame; the other two give the routine time to resume if it
    // had survived.
    Frames(3);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(engine_.routines().count(), 0u);
}

TEST_F(Destruction, ObjectThatNeverWokeGoesWithoutHooks) {
    GameObject& go = GameObject::Create("asleep");
    // Switched off before the probe is added, so Awake never runs and there is nothing for
    // OnDisable or OnDestroy to answer.
    go.SetActive(false);
    Probe(go, "asleep");
    Ref<GameObject> ref = go;
    TakeJournal();
    Destroy(go);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(Destruction, CopyOfARefToAGoneObjectReadsNull) {
    Ref<GameObject> ref;
    {
        GameObject& go = GameObject::Create("go");
        ref = go;
        Destroy(go);
    }
    Frames(1);
    // Both copies are made after the object has gone, the second also converting to the base type;
    // neither may bring the stale pointer back as a live one.
    const Ref<GameObject> copy = ref;
    const Ref<engine::Object> base = ref;
    EXPECT_FALSE(copy);
    EXPECT_FALSE(base);
    EXPECT_NE(ref.raw(), nullptr);  // identity is kept for remapping and comparisons
}

}  // namespace
