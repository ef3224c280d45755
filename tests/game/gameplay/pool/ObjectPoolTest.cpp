// Object pools: the release rule (at most maxPoolSize - 1 idle), first-in first-out reuse, the reset
// of the reset variant, warmUp, and copies destroyed behind the pool's back.

#include "game/gameplay/pool/DefaultObjectPool.h"
#include "game/gameplay/pool/ObjectPool.h"
#include "game/gameplay/pool/SimpleReusableObject.h"

#include "engine/core/Engine.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using engine::GameObject;

// Counts its resets and whether it was shown when reset.
class Counted final : public engine::Component, public rr::IReusable {
    RR_COMPONENT(Counted)
public:
    int resets = 0;
    bool shownAtReset = false;
    // The flag is overwritten on each reset, so it describes the latest one only.
    void ResetProperties() override {
        ++resets;
        shownAtReset = gameObject().activeSelf();
    }
};

class ObjectPoolTest : public rr::test::EngineTest {
protected:
    ObjectPoolTest() : templ_(GameObject::CreateTemplate("Tile").AddComponent<Counted>()) {}

    // Counts copies in the whole engine, not in one pool, so copies in use, idle and parked all
    // count. The template is left out, and so are objects already marked for destruction.
    int LiveCopies() {
        int n = 0;
        for (const auto& object : engine_.objects())
            if (!object->isTemplate() && object->alive() && !object->destroyPending() && object->GetComponent<Counted>()) ++n;
        return n;
    }

    Counted& templ_;
};

// A released copy is kept only while fewer than limit - 1 are idle. With limit 10 and 12 released,
// 9 stay and 3 are destroyed; limits 1 and 0 both keep none.
TEST_F(ObjectPoolTest, KeepsAtMostOneFewerIdleCopiesThanItsLimit) {
    struct Case {
        int limit;
        int released;
        std::size_t idle;
    };
    for (const Case c : {Case{10, 12, 9}, Case{1, 3, 0}, Case{3, 2, 2}, Case{0, 2, 0}}) {
        rr::ObjectPool<Counted> pool(&templ_, c.limit);
        std::vector<engine::Ref<Counted>> taken;  // read as empty once destroyed
        for (int i = 0; i < c.released; ++i) taken.emplace_back(pool.attainReusable());
        for (const auto& t : taken) pool.releaseReusable(t.get());
        EXPECT_EQ(pool.idleCount(), c.idle) << "limit " << c.limit;
        Frames(1);  // destruction is deferred to the end of the frame
        EXPECT_EQ(LiveCopies(), static_cast<int>(c.idle)) << "limit " << c.limit << ": the others are destroyed";
        for (const auto& t : taken)
            if (t) {
                EXPECT_FALSE(t->gameObject().activeSelf()) << "idle copies are hidden";
            }
        // Empties the pool before the next case, because LiveCopies would otherwise count this
        // case's idle copies too. The loop stops at an empty pool, so attainReusable hands out
        // existing copies and makes no new ones.
        pool.setMaxPoolSize(0);
        while (pool.idleCount() > 0) engine::Destroy(pool.attainReusable()->gameObject());
        Frames(1);
    }
}

// b is released before a, so getting b back first shows a queue; a stack would return a. With both
// taken again the pool is empty, and the third request has to make a new copy.
TEST_F(ObjectPoolTest, TakesTheCopyReleasedFirstAndMakesNewOnesOnlyWhenEmpty) {
    rr::ObjectPool<Counted> pool(&templ_, 10);
    EXPECT_EQ(pool.Orig(), &templ_);
    Counted* a = pool.attainReusable();
    Counted* b = pool.attainReusable();
    ASSERT_NE(a, b);
    EXPECT_FALSE(a->gameObject().isTemplate());
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(a->gameObject().transform().parent(), nullptr) << "a new copy has no parent";
    pool.releaseReusable(b);
    pool.releaseReusable(a);
    EXPECT_EQ(pool.attainReusable(), b);
    EXPECT_EQ(pool.attainReusable(), a);
    EXPECT_TRUE(a->gameObject().activeSelf()) << "shown again";
    Counted* c = pool.attainReusable();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(a->resets, 0) << "the plain pool does not reset";
}

// The reset belongs to taking, not to releasing: a brand-new copy already counts 1, and a release
// followed by a take adds just one more. The copy is active by then, so a reset may rely on its
// object being shown.
TEST_F(ObjectPoolTest, TheResetVariantResetsOnceAfterShowingTheCopy) {
    rr::DefaultObjectPool<Counted> pool(&templ_, 10);
    Counted* a = pool.attainReusable();
    EXPECT_EQ(a->resets, 1);
    EXPECT_TRUE(a->shownAtReset);
    pool.releaseReusable(a);
    EXPECT_EQ(pool.attainReusable(), a);
    EXPECT_EQ(a->resets, 2);
    EXPECT_TRUE(a->shownAtReset);
}

// The warm-up copy is made ahead of the first request and left idle, and the limit stays as it
// was.
TEST_F(ObjectPoolTest, WarmUpLeavesOneIdleCopy) {
    rr::DefaultObjectPool<Counted> pool(&templ_, 10);
    pool.warmUp();
    EXPECT_EQ(pool.idleCount(), 1u);
    EXPECT_EQ(LiveCopies(), 1);
    EXPECT_EQ(pool.getMaxPoolSize(), 10);
}

TEST_F(ObjectPoolTest, ALowerLimitTakesEffectAtTheNextReleaseAndKeepsIdleCopies) {
    rr::ObjectPool<Counted> pool(&templ_, 10);
    std::vector<engine::Ref<Counted>> taken;
    for (int i = 0; i < 6; ++i) taken.emplace_back(pool.attainReusable());
    for (int i = 0; i < 5; ++i) pool.releaseReusable(taken[static_cast<std::size_t>(i)].get());
    // Limit 3 allows 2 idle copies, but 5 are already waiting. Lowering the limit does not trim
    // them; it only makes the sixth release find the pool full.
    pool.setMaxPoolSize(3);
    EXPECT_EQ(pool.idleCount(), 5u) << "idle copies stay";
    pool.releaseReusable(taken[5].get());
    // Destruction waits for the end of the frame, and only then does the Ref read as empty.
    Frames(1);
    EXPECT_FALSE(taken[5]) << "released beyond the new limit: destroyed";
    EXPECT_TRUE(taken[0]) << "idle ones are kept";
}

TEST_F(ObjectPoolTest, ACopyDestroyedWhileIdleIsSkipped) {
    rr::ObjectPool<Counted> pool(&templ_, 10);
    Counted* a = pool.attainReusable();
    Counted* b = pool.attainReusable();
    pool.releaseReusable(a);
    pool.releaseReusable(b);
    // a was released first and so is next in line. The pool is not told of its destruction and has
    // to notice it when taking, then move on to b.
    engine::Destroy(a->gameObject());  // its level went away
    Frames(1);
    EXPECT_EQ(pool.attainReusable(), b);
}

// With parking on, copies over the limit are hidden and kept instead of destroyed. Limit 3 leaves
// 2 idle, so of 5 released copies the last 3 are parked.
TEST_F(ObjectPoolTest, AParkingPoolKeepsCopiesBeyondItsLimitAndHandsThemOutBeforeMakingNew) {
    rr::ObjectPool<Counted> pool(&templ_, 3);
    pool.setParkBeyondLimit(true);
    std::vector<engine::Ref<Counted>> taken;
    for (int i = 0; i < 5; ++i) taken.emplace_back(pool.attainReusable());
    for (const auto& t : taken) pool.releaseReusable(t.get());
    Frames(1);
    EXPECT_EQ(pool.idleCount(), 2u) << "the limit still governs the idle ring";
    EXPECT_EQ(pool.parkedCount(), 3u);
    EXPECT_EQ(LiveCopies(), 5) << "nothing destroyed";
    for (const auto& t : taken) {
        ASSERT_TRUE(t);
        EXPECT_FALSE(t->gameObject().activeSelf()) << "parked copies are hidden";
    }
    // Idle first (oldest first), then parked, and only then a new copy.
    std::vector<Counted*> again;
    for (int i = 0; i < 6; ++i) again.push_back(pool.attainReusable());
    EXPECT_EQ(again[0], taken[0].get());
    EXPECT_EQ(again[1], taken[1].get());
    for (int i = 2; i < 5; ++i) {
        // Parked copies may come back in any order, so each is only looked up among the last three
        // released.
        EXPECT_TRUE(std::find(taken.begin() + 2, taken.end(), again[static_cast<std::size_t>(i)]) != taken.end());
        EXPECT_TRUE(again[static_cast<std::size_t>(i)]->gameObject().activeSelf());
    }
    EXPECT_EQ(std::count_if(taken.begin(), taken.end(), [&](const auto& t) { return t.get() == again[5]; }), 0)
        << "the sixth is new";
    EXPECT_EQ(pool.parkedCount(), 0u);
}

TEST_F(ObjectPoolTest, AParkedCopyDestroyedMeanwhileIsSkipped) {
    // Limit 1 leaves no idle places at all, so both copies go straight to the parked ones.
    rr::ObjectPool<Counted> pool(&templ_, 1);
    pool.setParkBeyondLimit(true);
    Counted* a = pool.attainReusable();
    Counted* b = pool.attainReusable();
    pool.releaseReusable(a);
    pool.releaseReusable(b);
    engine::Destroy(b->gameObject());
    Frames(1);
    EXPECT_EQ(pool.attainReusable(), a);
}

// The reset variant also accepts a type that has nothing to restore. The "(Clone)" suffix shows
// that the pool handed out a copy and not the template itself.
TEST_F(ObjectPoolTest, SimpleReusableObjectsPoolWithoutAReset) {
    auto& simple = GameObject::CreateTemplate("Spark").AddComponent<rr::SimpleReusableObject>();
    rr::DefaultObjectPool<rr::SimpleReusableObject> pool(&simple, 10);
    rr::SimpleReusableObject* s = pool.attainReusable();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->gameObject().name(), "Spark(Clone)");
}

}  // namespace
