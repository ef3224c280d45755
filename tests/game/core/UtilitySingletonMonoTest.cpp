/*
 * Runs the same cases against UtilitySingletonMono and SingletonCpro. Both make a visible object
 * with a marked name when none exists, take the first one when several do, and give null from
 * instance() while no application runs. The typed suite gets its accessor through the Use structs,
 * and each case starts with the fixture's fresh engine.
 */
#include "game/core/UtilitySingletonMono.h"

#include "engine/core/GameObject.h"
#include "game/core/SingletonCpro.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

using engine::GameObject;

class Downloader final : public engine::Component {
    RR_COMPONENT(Downloader)
};

// The cross-promotion accessor behaves as the utility one; both run the same cases.
struct UseUtility {
    // A type list cannot hold a class template, so each struct carries its accessor as a member
    // alias that the fixture fills with Downloader.
    template <class T>
    using Of = UtilitySingletonMono<T>;
};
struct UseCpro {
    template <class T>
    using Of = SingletonCpro<T>;
};

template <class Use>
class UtilityAccessorTest : public test::EngineTest {
protected:
    using Accessor = typename Use::template Of<Downloader>;
};
using Accessors = ::testing::Types<UseUtility, UseCpro>;
TYPED_TEST_SUITE(UtilityAccessorTest, Accessors);

TYPED_TEST(UtilityAccessorTest, MakesANamedVisibleObjectWhenMissingAndResetRenamesIt) {
    using Accessor = typename TestFixture::Accessor;
    // Checks the cache without making anything, so it must come before the first Instance().
    EXPECT_FALSE(Accessor::IsInstanceValid());
    Downloader* made = Accessor::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(Accessor::IsInstanceValid());
    EXPECT_EQ(made->gameObject().name(), "[@Downloader]");
    EXPECT_FALSE(made->gameObject().hidden());
    EXPECT_EQ(Accessor::Instance(), made);
    EXPECT_EQ(Accessor::instance(), made);

    // Reset takes the [@ ] marks off the name; the object itself lives on until it is destroyed
    // below.
    Accessor::Reset();
    EXPECT_EQ(made->gameObject().name(), "Downloader");

    engine::Destroy(made->gameObject());
    // The object goes at the end of this frame, and the accessor must then no longer count its
    // pointer as valid.
    this->engine_.RunFrame();
    EXPECT_FALSE(Accessor::IsInstanceValid());
    Accessor::Reset();  // nothing cached: nothing to rename, nothing made
    EXPECT_TRUE(this->engine_.objects().empty());
}

TYPED_TEST(UtilityAccessorTest, UsesTheFirstObjectInTheSceneWithoutComplaint) {
    using Accessor = typename TestFixture::Accessor;
    auto& first = GameObject::Create("first").AddComponent<Downloader>();
    GameObject::Create("second").AddComponent<Downloader>();
    engine::LogCapture log;
    EXPECT_EQ(Accessor::instance(), &first);
    // An object that was found keeps its name; only a made one gets the marks.
    EXPECT_EQ(first.gameObject().name(), "first");
    EXPECT_TRUE(log.lines().empty());
}

// Uses plain TEST because the fixture would bring an engine, and with it a running application.
// Here instance() must give null and not try to make an object.
TEST(UtilityAccessorWithoutEngine, LowerCaseInstanceIsNoneWhileTheApplicationIsNotRunning) {
    ASSERT_FALSE(engine::Application::isPlaying());
    EXPECT_EQ(UtilitySingletonMono<Downloader>::instance(), nullptr);
    EXPECT_EQ(SingletonCpro<Downloader>::instance(), nullptr);
}

}  // namespace
}  // namespace rr
