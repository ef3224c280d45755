// GameObject: active flags, templates and finding components on objects and in the scene.

#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The label tells instances of one type apart, so the tests can check which components a search
// returns and in what order.
class Tag : public engine::Component {
    RR_COMPONENT(Tag)
public:
    explicit Tag(std::string label = {}) : label(std::move(label)) {}
    std::string label;
};

// Derived from Tag to check that a search for the base type finds it too, while a search for
// SpecialTag leaves plain tags out.
class SpecialTag final : public Tag {
    RR_COMPONENT(SpecialTag)
public:
    explicit SpecialTag(std::string label = {}) : Tag(std::move(label)) {}
};

// Unrelated to Tag, so it must not turn up in a search for tags.
class Other final : public engine::Component {
    RR_COMPONENT(Other)
};

// Keeps the order of its input; the pointers must not be null.
std::vector<std::string> Labels(const std::vector<Tag*>& tags) {
    std::vector<std::string> out;
    for (const Tag* t : tags) out.push_back(t->label);
    return out;
}

using GameObjects = rr::test::EngineTest;

TEST_F(GameObjects, ActiveInHierarchyNeedsEveryAncestorActive) {
    GameObject& root = GameObject::Create("root");
    GameObject& mid = GameObject::Create("mid", &root.transform());
    GameObject& leaf = GameObject::Create("leaf", &mid.transform());
    EXPECT_TRUE(leaf.activeInHierarchy());
    // Switching off the middle object leaves the leaf's own flag alone, so switching it on again
    // brings the leaf back without touching it.
    mid.SetActive(false);
    EXPECT_TRUE(leaf.activeSelf());
    EXPECT_FALSE(leaf.activeInHierarchy());
    EXPECT_TRUE(root.activeInHierarchy());
    mid.SetActive(true);
    EXPECT_TRUE(leaf.activeInHierarchy());

    GameObject& tpl = GameObject::CreateTemplate("tpl");
    // A template has its own flag set and is still not active in the hierarchy.
    EXPECT_TRUE(tpl.activeSelf());
    EXPECT_FALSE(tpl.activeInHierarchy());
    EXPECT_FALSE(tpl.scene().IsValid());
    EXPECT_EQ(root.scene().name, "Test");
}

TEST_F(GameObjects, TemplateCannotHangUnderASceneObject) {
    engine::LogCapture log;
    GameObject& live = GameObject::Create("live");
    // The parent is refused, not the creation: the template comes out as a root, with one error
    // logged.
    GameObject& tpl = GameObject::CreateTemplate("tpl", &live.transform());
    EXPECT_TRUE(tpl.isTemplate());
    EXPECT_EQ(tpl.transform().parent(), nullptr);
    EXPECT_EQ(live.transform().childCount(), 0);
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
    // Children made under a template are templates.
    EXPECT_TRUE(GameObject::Create("part", &tpl.transform()).isTemplate());
}

TEST_F(GameObjects, FindObjectsOfTypeListsLiveObjectsInCreationOrder) {
    GameObject::Create("a").AddComponent<Tag>("a");
    GameObject& off = GameObject::Create("off");
    off.AddComponent<Tag>("off");
    off.SetActive(false);
    GameObject& parent = GameObject::Create("parent");
    GameObject::Create("b", &parent.transform()).AddComponent<SpecialTag>("b");
    GameObject::CreateTemplate("tpl").AddComponent<Tag>("tpl");
    GameObject& two = GameObject::Create("two");
    two.AddComponent<Tag>("c1");
    two.AddComponent<Other>();
    two.AddComponent<Tag>("c2");

    // Inactive objects are left out by default; passing true adds "off" at its place by creation.
    // The template's tag is in neither list.
    EXPECT_THAT(Labels(engine_.FindObjectsOfType<Tag>()), ElementsAre("a", "b", "c1", "c2"));
    EXPECT_THAT(Labels(engine_.FindObjectsOfType<Tag>(true)), ElementsAre("a", "off", "b", "c1", "c2"));
    EXPECT_EQ(engine_.FindObjectsOfType<SpecialTag>().size(), 1u);
    EXPECT_EQ(engine_.FindObjectOfType<Tag>()->label, "a");
    // The object with "b" stays active itself and drops out only because its parent is off.
    parent.SetActive(false);
    EXPECT_EQ(engine_.FindObjectOfType<SpecialTag>(), nullptr);
    EXPECT_EQ(engine_.FindObjectOfType<SpecialTag>(true)->label, "b");
}

TEST_F(GameObjects, GetComponentOnTheObjectItsChildrenAndItsParents) {
    GameObject& root = GameObject::Create("root");
    root.AddComponent<Other>();
    GameObject& a = GameObject::Create("a", &root.transform());
    GameObject& a1 = GameObject::Create("a1", &a.transform());
    a1.AddComponent<Tag>("a1");
    GameObject& hidden = GameObject::Create("hidden", &root.transform());
    hidden.AddComponent<Tag>("hidden");
    hidden.SetActive(false);
    GameObject& b = GameObject::Create("b", &root.transform());
    b.AddComponent<SpecialTag>("b");
    b.AddComponent<Tag>("b2");

    EXPECT_EQ(root.GetComponent<Tag>(), nullptr);
    EXPECT_NE(root.GetComponent<Other>(), nullptr);
    std::vector<Tag*> onB;
    b.GetComponents(onB);
    EXPECT_THAT(Labels(onB), ElementsAre("b", "b2"));
    EXPECT_EQ(b.GetComponent<Tag>()->label, "b");  // a derived type counts

    // Depth first, skipping inactive objects unless asked.
    EXPECT_EQ(root.GetComponentInChildren<Tag>()->label, "a1");
    // "a1" lies deeper than "b" but comes first, because the whole branch under a is walked before
    // the next child of root.
    EXPECT_THAT(Labels(root.GetComponentsInChildren<Tag>()), ElementsAre("a1", "b", "b2"));
    EXPECT_THAT(Labels(root.GetComponentsInChildren<Tag>(true)), ElementsAre("a1", "hidden", "b", "b2"));
    // The starting object is held to the same rule: being inactive, it yields nothing without
    // true.
    EXPECT_EQ(hidden.GetComponentInChildren<Tag>(), nullptr);
    EXPECT_EQ(hidden.GetComponentInChildren<Tag>(true)->label, "hidden");

    // The upward search starts at the object itself: a1 finds its own Tag, but has to climb to
    // root for Other. It does not look down, so a finds no Tag although its child has one.
    EXPECT_EQ(a1.GetComponentInParent<Tag>()->label, "a1");
    EXPECT_EQ(a1.GetComponentInParent<Other>(), root.GetComponent<Other>());
    EXPECT_EQ(a.GetComponentInParent<Tag>(), nullptr);
}

}  // namespace
