/*
 * Pins SingletonPersistent, which insists on exactly one object. A single one found is adopted and
 * renamed after its type; with several, all are destroyed and a new one is made; with none, one is
 * made. After that the cache answers, and SetInstance overwrites it without a lookup.
 */
#include "game/core/SingletonPersistent.h"

#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

using engine::GameObject;

class Keeper final : public SingletonPersistent<Keeper> {
    RR_COMPONENT(Keeper)
};

class SingletonPersistentTest : public test::EngineTest {};

TEST_F(SingletonPersistentTest, TheOnlyObjectIsUsedAndRenamed) {
    auto& only = GameObject::Create("somewhere").AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), &only);
    // Adopting the object changes its name from "somewhere" to the type name.
    EXPECT_EQ(only.gameObject().name(), "Keeper");
    EXPECT_EQ(Keeper::Instance(), &only);
}

TEST_F(SingletonPersistentTest, SeveralAreAllDestroyedAndReplacedByANewOne) {
    GameObject& a = GameObject::Create("a");
    a.AddComponent<Keeper>();
    GameObject& b = GameObject::Create("b");
    b.AddComponent<Keeper>();
    // These turn empty when the objects are really gone, so they can be tested after the frame.
    engine::Ref<GameObject> refA(a), refB(b);

    Keeper* made = Keeper::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "Keeper");
    EXPECT_NE(&made->gameObject(), &a);
    EXPECT_NE(&made->gameObject(), &b);
    EXPECT_EQ(Keeper::Instance(), made);  // the duplicates still exist this frame; the cache decides

    // Destruction takes effect at the end of the frame; only then is the new object the only one
    // left.
    engine_.RunFrame();
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    EXPECT_EQ(engine_.FindObjectsOfType<Keeper>(), std::vector<Keeper*>{made});
    EXPECT_EQ(Keeper::Instance(), made);
}

TEST_F(SingletonPersistentTest, NoneMakesOneAndSetInstanceReplacesTheCache) {
    Keeper* made = Keeper::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "Keeper");
    // Unlike the object SingletonMono makes, this one is visible.
    EXPECT_FALSE(made->gameObject().hidden());

    auto& other = GameObject::Create("other").AddComponent<Keeper>();
    // The object made before still exists, yet the cache now answers with the other one and the
    // two are not treated as duplicates.
    Keeper::SetInstance(&other);
    EXPECT_EQ(Keeper::Instance(), &other);
    EXPECT_EQ(other.gameObject().name(), "other");  // set, not looked up: no rename
}

}  // namespace
}  // namespace rr
