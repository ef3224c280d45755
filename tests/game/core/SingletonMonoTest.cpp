/*
 * Pins how SingletonMono finds, makes and forgets the one component of a type. Instance() returns
 * the cached object, else looks for one in the engine, else makes one on a hidden object; IsNull()
 * reports on the cache alone and makes nothing. The cache is cleared when an object deriving from
 * the accessor is destroyed, when the engine quits and when the engine it belonged to is gone.
 * PlainService covers use as a plain locator, DerivedService use as a base class.
 */
#include "game/core/SingletonMono.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

// A component that knows nothing of the accessor (the plain-locator use).
class PlainService final : public engine::Component {
    RR_COMPONENT(PlainService)
};

// A service that derives from the accessor and asks for itself when it wakes, as services do.
class DerivedService final : public SingletonMono<DerivedService> {
    RR_COMPONENT(DerivedService)
public:
    // What Instance() returned during Awake; the tests compare it with the object itself.
    DerivedService* seenInAwake = nullptr;

protected:
    void Awake() override { seenInAwake = Instance(); }
};

// An abstract base (no RR_COMPONENT) located through its concrete subclass.
class AbstractSource : public engine::Component {
public:
    virtual int Value() const = 0;
};
// The concrete type that a lookup for AbstractSource can find.
class ConcreteSource final : public AbstractSource {
    RR_COMPONENT(ConcreteSource)
public:
    int Value() const override { return 7; }
};

class SingletonMonoTest : public test::EngineTest {};

TEST_F(SingletonMonoTest, MissingInstanceIsMadeOnceOnAHiddenObjectThatOutlivesSceneSwitches) {
    // Asking this first must not create the service, or the test would not show that Instance()
    // does.
    EXPECT_TRUE(SingletonMono<PlainService>::IsNull());
    PlainService* first = SingletonMono<PlainService>::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(SingletonMono<PlainService>::IsNull());
    EXPECT_TRUE(first->gameObject().hidden());
    EXPECT_EQ(first->gameObject().name(), "PlainService");

    EXPECT_EQ(SingletonMono<PlainService>::Instance(), first);
    EXPECT_EQ(engine_.FindObjectsOfType<PlainService>(true).size(), 1u);

    // The made object survives the load, so the pointer stays good and no second service appears.
    engine_.scenes().LoadScene("Test");
    EXPECT_EQ(SingletonMono<PlainService>::Instance(), first);
}

TEST_F(SingletonMonoTest, DuplicatesLogOneErrorAndTheFirstWins) {
    auto& a = GameObject::Create("a").AddComponent<PlainService>();
    GameObject::Create("b").AddComponent<PlainService>();
    LogCapture log;

    EXPECT_EQ(SingletonMono<PlainService>::Instance(), &a);
    EXPECT_EQ(SingletonMono<PlainService>::Instance(), &a);  // cached: no second lookup, no second error

    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"There is more than one PlainService in the scene."});
    // The extra object is only reported; it is not destroyed.
    EXPECT_EQ(engine_.FindObjectsOfType<PlainService>().size(), 2u);
}

TEST_F(SingletonMonoTest, SceneInstanceIsFoundAndItsDestructionClearsTheCache) {
    GameObject& go = GameObject::Create("service");
    auto& service = go.AddComponent<DerivedService>();
    // The component can already be found while its own Awake runs.
    EXPECT_EQ(service.seenInAwake, &service);
    EXPECT_EQ(DerivedService::Instance(), &service);

    // The Ref turns empty once the object is really gone, which a raw pointer could not show.
    engine::Ref<DerivedService> old(service);
    engine::Destroy(go);
    EXPECT_EQ(DerivedService::Instance(), &service);  // it works until the end of the frame
    engine_.RunFrame();
    ASSERT_FALSE(old);
    EXPECT_TRUE(DerivedService::IsNull());

    DerivedService* replacement = DerivedService::Instance();
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(replacement->gameObject().hidden());
    // Awake of the replacement calls Instance() while the outer Instance() is still making it. It
    // must get this same object and not start making another.
    EXPECT_EQ(replacement->seenInAwake, replacement);
    EXPECT_EQ(engine_.FindObjectsOfType<DerivedService>().size(), 1u);
}

// The cache is cleared even when the destroyed object is not the cached one. That costs a new
// lookup, which finds the first object again.
TEST_F(SingletonMonoTest, DestroyingAnyDerivedInstanceClearsTheCache) {
    LogCapture log;
    auto& first = GameObject::Create("first").AddComponent<DerivedService>();
    GameObject& second = GameObject::Create("second");
    second.AddComponent<DerivedService>();
    // Fills the cache with the first of the two; without this the IsNull() check below would prove
    // nothing.
    ASSERT_EQ(DerivedService::Instance(), &first);

    engine::Destroy(second);
    engine_.RunFrame();
    EXPECT_TRUE(DerivedService::IsNull());
    EXPECT_EQ(DerivedService::Instance(), &first);
}

TEST_F(SingletonMonoTest, QuitClearsTheCacheForBothUses) {
    auto& plain = GameObject::Create("plain").AddComponent<PlainService>();
    auto& derived = GameObject::Create("derived").AddComponent<DerivedService>();
    ASSERT_EQ(SingletonMono<PlainService>::Instance(), &plain);
    ASSERT_EQ(DerivedService::Instance(), &derived);

    // Quitting empties the cache but leaves the objects alive.
    engine_.Quit();
    EXPECT_TRUE(SingletonMono<PlainService>::IsNull());
    EXPECT_TRUE(DerivedService::IsNull());
    // The next access looks again and finds the same objects.
    EXPECT_EQ(SingletonMono<PlainService>::Instance(), &plain);
    EXPECT_EQ(DerivedService::Instance(), &derived);
}

TEST_F(SingletonMonoTest, AnInstanceOfAnEarlierEngineIsNeverReturned) {
    PlainService* old = nullptr;
    {
        engine::Engine other;
        other.scenes().Register("Other", [] {});
        other.scenes().LoadScene("Other");
        old = SingletonMono<PlainService>::Instance();
        // The inner engine is the current one while it lives, so the service is made there and not
        // in the fixture's engine.
        ASSERT_EQ(&old->gameObject().engine(), &other);
    }
    EXPECT_TRUE(SingletonMono<PlainService>::IsNull());
    // Going back to the cached pointer here would touch an object that went with its engine. A new
    // service is made in the fixture's engine instead.
    PlainService* now = SingletonMono<PlainService>::Instance();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(&now->gameObject().engine(), &engine_);
    engine_.Quit();  // the listener on the gone engine's quit event must not be in the way
    EXPECT_TRUE(SingletonMono<PlainService>::IsNull());
}

TEST_F(SingletonMonoTest, AbstractTypeIsLocatedThroughItsSubclassAndNeverMade) {
    LogCapture log;
    // An abstract type cannot be constructed, so with no subclass present the result is null and
    // one line is logged.
    EXPECT_EQ(SingletonMono<AbstractSource>::Instance(), nullptr);
    EXPECT_EQ(log.count("Cannot create an instance of AbstractSource"), 1);
    // The failed attempt leaves no empty game object behind.
    EXPECT_TRUE(engine_.objects().empty());

    GameObject::Create("source").AddComponent<ConcreteSource>();
    // The null result was not kept: this call looks again and finds the subclass.
    AbstractSource* found = SingletonMono<AbstractSource>::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Value(), 7);
}

}  // namespace
}  // namespace rr
