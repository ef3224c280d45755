// Instantiate: deep copies of object trees, with references into the copy remapped.

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HookProbe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::GameObject;
using engine::Instantiate;
using engine::Ref;
using rr::test::HookJournal;
using rr::test::HookProbe;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a game component might implement without being an engine object itself.
class IScorer {
public:
    virtual ~IScorer() = default;
    virtual int Score() const = 0;
};

// With two polymorphic bases the IScorer part can lie at another address than the Component part,
// so remapping an IScorer* takes a conversion and not just a swapped object address.
class Scorer final : public engine::Component, public IScorer {
    RR_COMPONENT(Scorer)
public:
    int points = 0;
    int Score() const override { return points; }
};

// A component with plain fields and references of every kind.
class Wiring final : public engine::Component {
    RR_COMPONENT(Wiring)
public:
    // Plain values are not passed to the visitor in Fields(), yet they are expected in the copy.
    int count = 0;
    std::string label;
    GameObject* partner = nullptr;  // inside or outside the copied tree
    Scorer* scorer = nullptr;
    Ref<GameObject> partnerRef;
    Ref<Scorer> scorerRef;
    IScorer* anyScorer = nullptr;
    std::vector<engine::Transform*> parts;
    int updates = 0;

    // Shows each reference to the visitor, so that it can be pointed into the copy. A reference
    // missing from this list is one the visitor cannot reach.
    void Fields(engine::FieldVisitor& v) override {
        v.Reference("partner", partner);
        v.Reference("scorer", scorer);
        v.Reference("partnerRef", partnerRef);
        v.Reference("scorerRef", scorerRef);
        v.Reference("anyScorer", anyScorer);
        v.Reference("parts", parts);
    }

protected:
    void Update() override { ++updates; }
};

// True when x, y and z each differ by less than 0.0001, which leaves room for rounding in rotated
// poses.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

using Instantiating = rr::test::EngineTest;

TEST_F(Instantiating, CopiesTheTreeAndPointsInnerReferencesIntoTheCopy) {
    GameObject& outside = GameObject::Create("outside");
    Scorer& outsideScorer = outside.AddComponent<Scorer>();

    GameObject& tpl = GameObject::CreateTemplate("Runner");
    tpl.setLayer(8);
    GameObject& body = GameObject::Create("Body", &tpl.transform());
    GameObject& hand = GameObject::Create("Hand", &body.transform());
    hand.setHidden(true);
    Scorer& bodyScorer = body.AddComponent<Scorer>();
    bodyScorer.points = 7;
    Wiring& wiring = tpl.AddComponent<Wiring>();
    wiring.count = 3;
    wiring.label = "wired";
    wiring.partner = &hand;
    wiring.scorer = &bodyScorer;
    // Both Refs point out of the tree while the raw pointers above point into it, so one copy
    // covers references that are kept and references that are remapped.
    wiring.partnerRef = outside;
    wiring.scorerRef = outsideScorer;
    wiring.anyScorer = &bodyScorer;
    wiring.parts = {&body.transform(), &outside.transform()};

    GameObject& copy = Instantiate(tpl);
    // Only the root's name gets the suffix; the children keep theirs, so the path "Body/Hand"
    // still works in the copy.
    EXPECT_EQ(copy.name(), "Runner(Clone)");
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_EQ(copy.layer(), 8);
    ASSERT_EQ(copy.transform().childCount(), 1);
    GameObject& copyBody = copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(copyBody.name(), "Body");
    engine::Transform* copyHand = copy.transform().Find("Body/Hand");
    ASSERT_NE(copyHand, nullptr);
    EXPECT_TRUE(copyHand->gameObject().hidden());

    Wiring& w = *copy.GetComponent<Wiring>();
    EXPECT_NE(&w, &wiring);
    EXPECT_EQ(w.count, 3);
    EXPECT_EQ(w.label, "wired");
    EXPECT_EQ(w.partner, &copyHand->gameObject());
    EXPECT_EQ(w.scorer, copyBody.GetComponent<Scorer>());
    EXPECT_EQ(w.scorer->points, 7);
    // The expected pointer is converted as well, so both sides are addresses of the IScorer part.
    EXPECT_EQ(w.anyScorer, static_cast<IScorer*>(copyBody.GetComponent<Scorer>()));
    EXPECT_TRUE(w.partnerRef == &outside);  // outside the tree: unchanged
    EXPECT_TRUE(w.scorerRef == &outsideScorer);
    // Elements are remapped one by one: the first moves to the copy's body, the second stays on
    // the outside object.
    EXPECT_THAT(w.parts, ElementsAre(&copyBody.transform(), &outside.transform()));
    // The original keeps its own references.
    EXPECT_EQ(wiring.partner, &hand);
    EXPECT_EQ(wiring.scorer, &bodyScorer);
}

TEST_F(Instantiating, CopyIsIndependentOfTheOriginal) {
    GameObject& original = GameObject::Create("original");
    GameObject::Create("child", &original.transform());
    Wiring& wiring = original.AddComponent<Wiring>();
    wiring.count = 1;
    original.transform().setLocalPosition({1, 2, 3});

    GameObject& copy = Instantiate(original);
    copy.GetComponent<Wiring>()->count = 99;
    copy.transform().setLocalPosition({9, 9, 9});
    // Renaming the child checks that the copy is deep, with children of its own instead of shared
    // ones.
    copy.transform().GetChild(0)->gameObject().setName("renamed");
    EXPECT_EQ(wiring.count, 1);
    EXPECT_EQ(original.transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(original.transform().GetChild(0)->gameObject().name(), "child");

    Ref<GameObject> copyRef = copy;
    engine::Destroy(original);
    Frames(2);
    EXPECT_TRUE(copyRef);
    EXPECT_EQ(copy.transform().childCount(), 1);
    // The counter was copied at 0 and each frame added 1, though the original was destroyed
    // meanwhile.
    EXPECT_EQ(copy.GetComponent<Wiring>()->updates, 2);
}

TEST_F(Instantiating, TemplateNeverRunsButItsCopyIsLiveAndWoken) {
    GameObject& tpl = GameObject::CreateTemplate("tpl");
    GameObject& child = GameObject::Create("child", &tpl.transform());
    tpl.AddComponent<HookProbe>("tpl", &journal_);
    child.AddComponent<HookProbe>("child", &journal_).setEnabled(false);
    Frames(2);
    EXPECT_THAT(TakeJournal(), IsEmpty());

    GameObject& copy = Instantiate(tpl);
    EXPECT_TRUE(copy.activeInHierarchy());
    // A disabled component is copied disabled: it wakes with its object but does not enable.
    EXPECT_THAT(TakeJournal(), ElementsAre("tpl:Awake", "tpl:OnEnable", "child:Awake"));
    // The two frames above left 0.0133 s in the accumulator. This one brings it to 0.03 s, enough
    // for one physics step and so a single FixedUpdate. The disabled child gets no hooks here.
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("tpl:Start", "tpl:FixedUpdate", "tpl:Update", "tpl:LateUpdate"));
    EXPECT_FALSE(tpl.GetComponent<HookProbe>()->isActiveAndEnabled());
}

TEST_F(Instantiating, InactiveOriginalGivesAnInactiveCopyThatWakesWhenActivated) {
    GameObject& original = GameObject::Create("original");
    original.SetActive(false);
    // Added to an inactive object, the probe does not wake. Its copy does not either, because the
    // inactive flag is copied too.
    original.AddComponent<HookProbe>("p", &journal_);
    GameObject& copy = Instantiate(original);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_THAT(TakeJournal(), IsEmpty());
    copy.SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("p:Awake", "p:OnEnable"));
}

TEST_F(Instantiating, ComponentCopyReturnsTheMatchingComponentOfTheCopy) {
    GameObject& root = GameObject::Create("root");
    GameObject& mid = GameObject::Create("mid", &root.transform());
    GameObject::Create("sibling", &mid.transform());
    GameObject& leaf = GameObject::Create("leaf", &mid.transform());
    leaf.AddComponent<Scorer>().points = 1;
    // Two components of one type on the same object: the result has to be matched by its place in
    // the list, since a search by type would give the first, with 1 point.
    Scorer& second = leaf.AddComponent<Scorer>();
    second.points = 2;

    // Copying a component copies its own object (with its subtree) only.
    Scorer& copied = Instantiate(second);
    EXPECT_NE(&copied, &second);
    EXPECT_EQ(copied.points, 2);
    EXPECT_EQ(copied.gameObject().name(), "leaf(Clone)");
    // Neither mid nor "sibling" is copied, and without a parent argument the copy is a root.
    EXPECT_EQ(copied.gameObject().transform().parent(), nullptr);
    ASSERT_EQ(copied.gameObject().components().size(), 2u);
    EXPECT_EQ(copied.gameObject().components()[1].get(), &copied);

    Scorer& underRoot = Instantiate(second, &root.transform());
    EXPECT_EQ(underRoot.gameObject().transform().parent(), &root.transform());
    EXPECT_EQ(underRoot.points, 2);
}

TEST_F(Instantiating, PoseIsTheLocalPoseUnderAParentAndTheWorldPoseWithout) {
    GameObject& holder = GameObject::Create("holder");
    holder.transform().setPosition({10, 0, 0});
    holder.transform().setEulerAngles({0, 90, 0});
    holder.transform().setLocalScale({2, 2, 2});
    GameObject& original = GameObject::Create("original", &holder.transform());
    original.transform().setLocalPosition({1, 0, 0});
    original.transform().setLocalEulerAngles({0, 0, 30});
    original.transform().setLocalScale({1, 3, 1});

    GameObject& other = GameObject::Create("other");
    other.transform().setPosition({0, 5, 0});
    // Under a parent the local numbers are taken over as they are: (1, 0, 0) below a parent at (0,
    // 5, 0) gives (1, 5, 0), wherever the original stood.
    GameObject& underOther = Instantiate(original, &other.transform());
    EXPECT_TRUE(Near(underOther.transform().localPosition(), {1, 0, 0}));
    EXPECT_TRUE(Near(underOther.transform().localEulerAngles(), {0, 0, 30}));
    EXPECT_TRUE(Near(underOther.transform().localScale(), {1, 3, 1}));
    EXPECT_TRUE(Near(underOther.transform().position(), {1, 5, 0}));

    // Without a parent the copy appears where the original is in the world. Local (1, 0, 0) is
    // doubled to (2, 0, 0), turned 90 degrees about y to (0, 0, -2) and moved to (10, 0, -2). The
    // scale (1, 3, 1) doubles to (2, 6, 2).
    GameObject& free = Instantiate(original);
    EXPECT_EQ(free.transform().parent(), nullptr);
    EXPECT_TRUE(Near(free.transform().position(), original.transform().position()));
    EXPECT_TRUE(Near(free.transform().position(), {10, 0, -2}));
    EXPECT_TRUE(Near(free.transform().eulerAngles(), original.transform().eulerAngles()));
    EXPECT_TRUE(Near(free.transform().localScale(), {2, 6, 2}));
}

TEST_F(Instantiating, CopyUnderTheOriginalItselfCopiesTheTreeAsItWas) {
    GameObject& original = GameObject::Create("original");
    GameObject::Create("a", &original.transform());
    GameObject::Create("b", &original.transform());
    // The copy becomes a child of the very object being copied, so it must not take in itself: it
    // gets a and b only, while the original ends with a, b and the copy in third place.
    GameObject& copy = Instantiate(original, &original.transform());
    EXPECT_EQ(copy.transform().childCount(), 2);
    EXPECT_EQ(original.transform().childCount(), 3);
    EXPECT_EQ(original.transform().GetChild(2), &copy.transform());
}

TEST_F(Instantiating, CopyUnderATemplateIsATemplate) {
    GameObject& tpl = GameObject::CreateTemplate("pool");
    GameObject& item = GameObject::Create("item");
    item.AddComponent<HookProbe>("item", &journal_);
    // The live item woke when its probe was added. Those entries are dropped so that the empty
    // journal below speaks for the copy alone.
    TakeJournal();
    GameObject& copy = Instantiate(item, &tpl.transform());
    EXPECT_TRUE(copy.isTemplate());
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(Instantiating, ReferenceToAnObjectAlreadyGoneStaysEmpty) {
    GameObject& gone = GameObject::Create("gone");
    GameObject& original = GameObject::Create("original");
    Wiring& wiring = original.AddComponent<Wiring>();
    wiring.partnerRef = gone;
    engine::Destroy(gone);
    // Destruction is deferred to the frame; without it the object would still exist when the copy
    // is made.
    Frames(1);
    GameObject& copy = Instantiate(original);
    EXPECT_FALSE(copy.GetComponent<Wiring>()->partnerRef);
}

TEST_F(Instantiating, RemapIsDoneBeforeTheCopyWakes) {
    GameObject& original = GameObject::Create("original");
    // Keeps the original's probe from waking, so seenInAwake can only be set by the copy.
    original.SetActive(false);
    GameObject& child = GameObject::Create("child", &original.transform());
    Wiring& wiring = original.AddComponent<Wiring>();
    wiring.partner = &child;
    GameObject* seenInAwake = nullptr;
    // The action is copied along with the probe, and its lambda captures by reference, so the
    // copy's Awake writes to the same local variable.
    original.AddComponent<HookProbe>("p", &journal_).actions["Awake"] = [&](HookProbe& self) {
        seenInAwake = self.gameObject().GetComponent<Wiring>()->partner;
    };
    GameObject& copy = Instantiate(original);
    copy.SetActive(true);
    // If the pointers were remapped after waking, Awake would have seen the original's child
    // instead.
    EXPECT_EQ(seenInAwake, &copy.transform().GetChild(0)->gameObject());
}

}  // namespace
