// Transform: poses in parent and world space, Euler angles, movement, conversions and parenting.

#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

using engine::GameObject;
using engine::Space;
using engine::Transform;

// An absolute tolerance for each component. Checks whose values pass through more arithmetic, such
// as angles read back in degrees, hand Near a wider one.
constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    if (glm::all(glm::epsilonEqual(actual, expected, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The same rotation, whatever the sign of the quaternion.
::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b) {
    // Both q and -q stand for one rotation, hence the absolute value. For unit quaternions the dot
    // product is the cosine of half the angle between them, so a margin of 1e-5 accepts a
    // difference of about half a degree.
    if (std::abs(glm::dot(a, b)) > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ (dot " << glm::dot(a, b) << ")";
}

// ---- Euler angles ----

struct EulerCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and hold
    // only letters and digits.
    const char* name;
    glm::vec3 euler;
    glm::vec3 forward;  // where (0, 0, 1) goes
    glm::vec3 up;       // where (0, 1, 0) goes
    // The angles expected from QuatToEuler, which differ from euler where that lies outside 0 to
    // 360: a pitch of -90 comes back as 270.
    glm::vec3 readBack;
    // GoogleTest finds this function by itself and prints the name on failure in place of the raw
    // bytes of the struct.
    friend void PrintTo(const EulerCase& c, std::ostream* os) { *os << c.name; }
};

class EulerAngles : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerAngles, TurnTheAxesAndReadBackInRange) {
    const EulerCase& c = GetParam();
    const glm::quat q = engine::EulerToQuat(c.euler);
    EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), c.forward));
    EXPECT_TRUE(Near(q * glm::vec3(0, 1, 0), c.up));
    const glm::vec3 back = engine::QuatToEuler(q);
    EXPECT_TRUE(Near(back, c.readBack, 1e-3f));
    // The range is half open: a full turn of 360 has to come back as 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f);
        EXPECT_LT(back[i], 360.0f);
    }
}

// Angles apply as roll, then pitch, then yaw. In "Mixed", forward is (sin 45 * cos 30, -sin 30,
// cos 45 * cos 30) = (0.612, -0.5, 0.612); roll does not move it.
INSTANTIATE_TEST_SUITE_P(Table, EulerAngles,
                         ::testing::Values(EulerCase{"Identity", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
                                           EulerCase{"YawRight", {0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 90, 0}},
                                           EulerCase{"PitchDown", {90, 0, 0}, {0, -1, 0}, {0, 0, 1}, {90, 0, 0}},
                                           EulerCase{"PitchUp", {-90, 0, 0}, {0, 1, 0}, {0, 0, -1}, {270, 0, 0}},
                                           EulerCase{"Roll", {0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 0, 90}},
                                           EulerCase{"NegativeYaw", {0, -90, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 270, 0}},
                                           EulerCase{"FullTurn", {0, 360, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
                                           // Roll first, then yaw: the rolled up axis (-1, 0, 0) is yawed to (0, 0, 1).
                                           EulerCase{"RollThenYaw", {0, 90, 90}, {1, 0, 0}, {0, 0, 1}, {0, 90, 90}},
                                           // Pitch first, then yaw: forward pitched down stays down.
                                           EulerCase{"PitchThenYaw", {90, 90, 0}, {0, -1, 0}, {1, 0, 0}, {90, 90, 0}},
                                           EulerCase{"Mixed",
                                                     {30, 45, 60},
                                                     {0.6123724f, -0.5f, 0.6123724f},
                                                     {-0.4355957f, 0.4330127f, 0.7891491f},
                                                     {30, 45, 60}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With forward straight up or down, yaw and roll turn about the same line and many angle triples
// give one rotation: (90, 30, 40) equals (90, 350, 0), since only yaw minus roll counts there. So
// the rotations are compared and not the angles.
TEST(EulerRoundTrip, AnglesNearStraightUpOrDownKeepTheRotation) {
    for (const glm::vec3 euler : {glm::vec3(89.9f, 30, 40), glm::vec3(90, 30, 40), glm::vec3(270, 10, 20),
                                  glm::vec3(269.95f, 200, 300), glm::vec3(45, 350, 10)}) {
        const glm::quat q = engine::EulerToQuat(euler);
        EXPECT_TRUE(SameRotation(engine::EulerToQuat(engine::QuatToEuler(q)), q))
            << euler.x << ", " << euler.y << ", " << euler.z;
    }
}

TEST(LookRotation, PointsForwardAtTheTargetKeepingUpUpright) {
    // The direction need not have unit length: this one is the square root of 2 long and gives a
    // plain yaw of 45.
    const glm::quat q = engine::LookRotation({1, 0, 1});
    EXPECT_TRUE(Near(q * glm::vec3(0, 0, 1), glm::normalize(glm::vec3(1, 0, 1))));
    EXPECT_TRUE(Near(q * glm::vec3(0, 1, 0), {0, 1, 0}));
    EXPECT_TRUE(Near(engine::QuatToEuler(q), {0, 45, 0}));
    // Straight up: any upright choice, but forward must be exact.
    EXPECT_TRUE(Near(engine::LookRotation({0, 5, 0}) * glm::vec3(0, 0, 1), {0, 1, 0}));
    // A zero vector has no direction and gives the identity. glm's quaternion constructor takes w
    // first.
    EXPECT_TRUE(SameRotation(engine::LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)));
}

// ---- transforms in the scene ----

class Transforms : public rr::test::EngineTest {
protected:
    // Without a parent the object becomes a root, whose local and world poses are the same.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent).transform();
    }
    // A parent moved, turned a quarter to the right and scaled 2.
    Transform& TurnedParent() {
        // The quarter turn sends the parent's x axis to world -z and its z axis to world x. The
        // expected numbers in ChildPoseFollowsTheParent rest on this.
        Transform& p = Make("parent");
        p.setPosition({1, 2, 3});
        p.setEulerAngles({0, 90, 0});
        p.setLocalScale({2, 2, 2});
        return p;
    }
};

TEST_F(Transforms, ChildPoseFollowsTheParent) {
    Transform& parent = TurnedParent();
    Transform& child = Make("child", &parent);
    child.setLocalPosition({1, 0, 0});
    child.setLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(Near(child.position(), {1, 2, 1}));  // (1, 0, 0) scaled 2, turned to (0, 0, -2)
    // The yaws add up: 90 from the parent and 90 of its own.
    EXPECT_TRUE(Near(child.eulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(Near(child.lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(child.forward(), {0, 0, -1}));

    child.setPosition({5, 2, 3});
    // The world offset from the parent is (4, 0, 0). World x is the parent's z, giving (0, 0, 4),
    // and dividing by the scale of 2 leaves (0, 0, 2).
    EXPECT_TRUE(Near(child.localPosition(), {0, 0, 2}));
    child.setEulerAngles({0, 0, 0});
    // To face world yaw 0 under a parent turned by 90 the child needs -90, which reads back as
    // 270.
    EXPECT_TRUE(Near(child.localEulerAngles(), {0, 270, 0}));

    parent.setPosition({0, 0, 0});  // moving the parent moves the child's world pose
    // The local position (0, 0, 2) is kept, so it is scaled to 4 and turned onto world x again,
    // now from the origin.
    EXPECT_TRUE(Near(child.position(), {4, 0, 0}));
}

TEST_F(Transforms, LossyScaleFollowsTheObjectsOwnAxes) {
    Transform& parent = Make("parent");
    parent.setLocalScale({2, 1, 1});
    Transform& child = Make("child", &parent);
    child.setLocalEulerAngles({0, 90, 0});  // its x axis lies along the parent's z, its z along the parent's x
    // Multiplying the scales component by component would give (2, 1, 1). The stretch has to be
    // reported on the child's z, the axis that really lies along the parent's x.
    EXPECT_TRUE(Near(child.lossyScale(), {1, 1, 2}));
    EXPECT_NEAR(glm::length(child.TransformVector({0, 0, 1})), 2.0f, kEps);
    EXPECT_NEAR(glm::length(child.TransformVector({1, 0, 0})), 1.0f, kEps);
}

struct MoveCase {
    const char* name;
    Space space;
    // Where Translate((0, 0, 1), space) takes an object at the origin that is yawed by 90: along
    // its own forward, world x, for Self, and along world z for World.
    glm::vec3 expectedPosition;
    glm::vec3 expectedForward;  // after Rotate((0, 90, 0), space) of an object pitched down 90
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

// EngineTest already is a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class Movement : public rr::test::EngineTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Movement, TranslateAndRotateInOwnOrWorldAxes) {
    const MoveCase& c = GetParam();
    Transform& parent = GameObject::Create("parent").transform();
    parent.setLocalScale({3, 3, 3});  // Translate moves in world units whatever the scale
    Transform& t = GameObject::Create("t", &parent).transform();
    t.setEulerAngles({0, 90, 0});
    t.Translate({0, 0, 1}, c.space);
    EXPECT_TRUE(Near(t.position(), c.expectedPosition));

    // Pitched down, the object has its own up axis along world z. Turning about that swings
    // forward from (0, -1, 0) to (1, 0, 0), while turning about world y leaves a forward that
    // points straight down as it is.
    t.setEulerAngles({90, 0, 0});
    t.Rotate({0, 90, 0}, c.space);
    EXPECT_TRUE(Near(t.forward(), c.expectedForward));
    // The pose is set anew because the first Rotate changed it. The overload with an axis and an
    // angle must then give the same result.
    t.setEulerAngles({90, 0, 0});
    t.Rotate({0, 1, 0}, 90.0f, c.space);
    EXPECT_TRUE(Near(t.forward(), c.expectedForward));
}

INSTANTIATE_TEST_SUITE_P(Spaces, Movement,
                         ::testing::Values(MoveCase{"Self", Space::Self, {1, 0, 0}, {1, 0, 0}},
                                           MoveCase{"World", Space::World, {0, 0, 1}, {0, -1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transforms, LookAtTurnsForwardToTheTarget) {
    Transform& t = Make("eye");
    t.setPosition({1, 1, 1});
    t.LookAt(glm::vec3(11, 1, 1));
    EXPECT_TRUE(Near(t.forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(t.eulerAngles(), {0, 90, 0}));
    Transform& target = Make("target");
    target.setPosition({1, -4, 6});
    t.LookAt(target);
    // The target lies (0, -5, 5) away, as far down as ahead, which makes a pitch of 45 with no
    // yaw.
    EXPECT_TRUE(Near(t.forward(), glm::normalize(glm::vec3(0, -5, 5))));
    EXPECT_TRUE(Near(t.eulerAngles(), {45, 0, 0}));
    const glm::quat before = t.rotation();
    t.LookAt(t.position());  // no direction: no change
    EXPECT_TRUE(SameRotation(t.rotation(), before));
}

struct ConversionCase {
    const char* name;
    glm::vec3 in;
    glm::vec3 point;      // TransformPoint
    glm::vec3 direction;  // TransformDirection
    glm::vec3 vector;     // TransformVector
    friend void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }
};

class Conversions : public rr::test::EngineTest, public ::testing::WithParamInterface<ConversionCase> {};

// The parent's yaw of 90 takes (x, y, z) to (z, y, -x). For (1, 2, 3) the direction is (3, 2, -1),
// the vector doubles it to (6, 4, -2), and the point adds the parent's position to reach (7, 4,
// -2). The inverse calls must lead each result back to the input.
TEST_P(Conversions, BetweenLocalAndWorldSpace) {
    const ConversionCase& c = GetParam();
    Transform& parent = GameObject::Create("parent").transform();
    parent.setPosition({1, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    Transform& t = GameObject::Create("t", &parent).transform();
    t.setLocalScale({2, 2, 2});

    EXPECT_TRUE(Near(t.TransformPoint(c.in), c.point));
    EXPECT_TRUE(Near(t.TransformDirection(c.in), c.direction));
    EXPECT_TRUE(Near(t.TransformVector(c.in), c.vector));
    EXPECT_TRUE(Near(t.InverseTransformPoint(c.point), c.in));
    EXPECT_TRUE(Near(t.InverseTransformDirection(c.direction), c.in));
    EXPECT_TRUE(Near(t.InverseTransformVector(c.vector), c.in));
    // With w = 1 the matrix applies its translation as well, so it has to agree with
    // InverseTransformPoint.
    EXPECT_TRUE(Near(glm::vec3(t.worldToLocalMatrix() * glm::vec4(c.point, 1)), c.in));
}

INSTANTIATE_TEST_SUITE_P(Table, Conversions,
                         ::testing::Values(ConversionCase{"Origin", {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                                           ConversionCase{"Forward", {0, 0, 1}, {3, 0, 0}, {1, 0, 0}, {2, 0, 0}},
                                           ConversionCase{"Right", {1, 0, 0}, {1, 0, -2}, {0, 0, -1}, {0, 0, -2}},
                                           ConversionCase{"Mixed", {1, 2, 3}, {7, 4, -2}, {3, 2, -1}, {6, 4, -2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- parenting ----

struct ParentCase {
    const char* name;
    glm::vec3 parentEuler;
    glm::vec3 parentScale;
    glm::vec3 childEuler;  // under an unevenly scaled parent only poses along its axes exist without shear
    friend void PrintTo(const ParentCase& c, std::ostream* os) { *os << c.name; }
};

class Reparenting : public rr::test::EngineTest, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(Reparenting, KeepsTheWorldPoseOrTheLocalValues) {
    const ParentCase& c = GetParam();
    Transform& parent = GameObject::Create("parent").transform();
    parent.setPosition({4, -1, 2});
    parent.setEulerAngles(c.parentEuler);
    parent.setLocalScale(c.parentScale);
    Transform& t = GameObject::Create("t").transform();
    t.setPosition({1, 2, 3});
    t.setEulerAngles(c.childEuler);
    t.setLocalScale({1, 1, 1});
    // The unit vectors as t turns and scales them in the world, noted before any parenting.
    // Comparing all three later checks rotation and scale together, without going through Euler
    // angles.
    const glm::vec3 axes[3] = {t.TransformVector({1, 0, 0}), t.TransformVector({0, 1, 0}),
                               t.TransformVector({0, 0, 1})};

    // Keeping the world pose means new local values. In "UnevenScale" the child's x lies along the
    // parent's z, scaled 0.5, and its z along the parent's x, scaled 2, so its local scale must
    // become (2, 1, 0.5) for a lossy scale of 1.
    t.SetParent(&parent, true);
    EXPECT_EQ(t.parent(), &parent);
    EXPECT_TRUE(Near(t.position(), {1, 2, 3}));
    EXPECT_TRUE(Near(t.TransformVector({1, 0, 0}), axes[0], 1e-3f));
    EXPECT_TRUE(Near(t.TransformVector({0, 1, 0}), axes[1], 1e-3f));
    EXPECT_TRUE(Near(t.TransformVector({0, 0, 1}), axes[2], 1e-3f));
    EXPECT_TRUE(Near(t.lossyScale(), {1, 1, 1}, 1e-3f));

    // With no parent the local values are the world values again, so this shows that the trip in
    // and out has left no scale or turn behind.
    t.SetParent(nullptr, true);
    EXPECT_EQ(t.parent(), nullptr);
    EXPECT_TRUE(Near(t.position(), {1, 2, 3}));
    EXPECT_TRUE(Near(t.localScale(), {1, 1, 1}, 1e-3f));
    EXPECT_TRUE(Near(t.eulerAngles(), c.childEuler, 1e-2f));

    // Without keeping the world pose, the local values stay and the world pose follows the parent.
    t.SetParent(&parent, false);
    // The object was a root just before, so its local position was the world position (1, 2, 3).
    // That number now counts from the parent.
    EXPECT_TRUE(Near(t.localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(t.localEulerAngles(), c.childEuler, 1e-2f));
    EXPECT_TRUE(Near(t.position(), parent.TransformPoint({1, 2, 3})));
}

INSTANTIATE_TEST_SUITE_P(Parents, Reparenting,
                         ::testing::Values(ParentCase{"Plain", {0, 0, 0}, {1, 1, 1}, {10, 20, 30}},
                                           ParentCase{"Turned", {0, 90, 0}, {1, 1, 1}, {10, 20, 30}},
                                           ParentCase{"TurnedAndScaled", {30, 60, 10}, {2, 2, 2}, {10, 20, 30}},
                                           ParentCase{"UnevenScale", {0, 0, 0}, {2, 1, 0.5f}, {0, 90, 0}},
                                           ParentCase{"TurnedUnevenScale", {0, 90, 0}, {2, 1, 0.5f}, {90, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transforms, SetParentRefusesACycle) {
    engine::LogCapture log;
    Transform& a = Make("a");
    Transform& b = Make("b", &a);
    Transform& c = Make("c", &b);
    // Here c is a grandchild of a, so this would close a loop and leave the chain without a root.
    // Walks up the parents, like fromScratch further down, would never end. An object as its own
    // parent is the shortest such loop.
    a.SetParent(&c);
    a.SetParent(&a);
    // One error for each refused call, and the chain a, b, c stays as it was.
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 2u);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(a.root(), &a);
    EXPECT_EQ(c.root(), &a);
}

TEST_F(Transforms, SetParentRefusesToMixTemplatesAndSceneObjects) {
    engine::LogCapture log;
    Transform& tpl = GameObject::CreateTemplate("tpl").transform();
    Transform& live = Make("live");
    // The refused call logs one error and leaves the live object a root.
    live.SetParent(&tpl);
    EXPECT_EQ(live.parent(), nullptr);
    EXPECT_EQ(log.texts(engine::LogLevel::Error).size(), 1u);
}

TEST_F(Transforms, HierarchyQueries) {
    Transform& root = Make("root");
    Transform& body = Make("Body", &root);
    Transform& arm = Make("Arm", &body);
    Transform& hand = Make("Hand", &arm);
    Transform& leg = Make("Leg", &body);
    EXPECT_EQ(root.Find("Body"), &body);
    // A path names one child per level, parted by slashes, and starts at the direct children of
    // the transform it is called on.
    EXPECT_EQ(root.Find("Body/Arm/Hand"), &hand);
    EXPECT_EQ(root.Find("Arm"), nullptr);  // not a direct child
    EXPECT_EQ(root.Find("Body/Nope"), nullptr);
    EXPECT_EQ(body.childCount(), 2);
    EXPECT_EQ(body.GetChild(1), &leg);
    // Siblings keep the order in which they were added: Arm is 0 and Leg is 1.
    EXPECT_EQ(leg.GetSiblingIndex(), 1);
    EXPECT_TRUE(hand.IsChildOf(root));
    // A transform counts as a child of itself, so callers that want strict descendants must rule
    // that case out.
    EXPECT_TRUE(hand.IsChildOf(hand));
    EXPECT_FALSE(root.IsChildOf(hand));
    EXPECT_EQ(hand.root(), &root);

    leg.SetParent(&root);
    EXPECT_EQ(body.childCount(), 1);
    // A moved child goes to the end of its new parent's list, here after Body.
    EXPECT_EQ(root.GetChild(1), &leg);
}

TEST_F(Transforms, VersionChangesWithTheWorldPoseOfAnyAncestor) {
    Transform& root = Make("root");
    Transform& child = Make("child", &root);
    const auto before = child.version();
    root.setLocalPosition({1, 0, 0});
    // The child's own local pose was not touched: the version stands for the world pose, which an
    // ancestor can change. The other direction must not hold, so moving the child leaves the
    // root's version alone.
    EXPECT_NE(child.version(), before);
    const auto rootVersion = root.version();
    child.setLocalPosition({0, 1, 0});
    EXPECT_EQ(root.version(), rootVersion);
}

TEST_F(Transforms, MovingUnderAnInactiveParentDisablesAndBackEnables) {
    Transform& off = Make("off");
    off.gameObject().SetActive(false);
    Transform& t = Make("t");
    Probe(t.gameObject(), "t");
    // Empties the journal of the lines from the probe's own setup, so that the exact matches below
    // see only what SetParent causes.
    TakeJournal();
    t.SetParent(&off);
    EXPECT_FALSE(t.gameObject().activeInHierarchy());
    EXPECT_THAT(TakeJournal(), ::testing::ElementsAre("t:OnDisable"));
    t.SetParent(nullptr);
    // Coming back to an active place enables the component again but does not wake it a second
    // time.
    EXPECT_THAT(TakeJournal(), ::testing::ElementsAre("t:OnEnable"));
}

// World poses are worked out lazily and marked stale only down to the first already stale
// transform: a long run of moves and reads in any order must still read what the local poses
// compose to from scratch, and the stamps must tell which subtrees moved.
TEST_F(Transforms, LazyWorldPosesMatchTheirLocalPosesAfterAnyRunOfMovesAndReads) {
    Transform& root = Make("root");
    Transform& a = Make("a", &root);
    Transform& b = Make("b", &a);
    Transform& c = Make("c", &b);
    Transform& side = Make("side", &root);
    // The tree is root over a and side, with b below a and c below b. This gives one deep chain
    // and a branch beside it that moves in the chain must not touch.
    Transform* const all[] = {&root, &a, &b, &c, &side};
    // The reference result: it reads only local values and walks up to the root, putting each
    // ancestor's translation, rotation and scale in front of what is gathered so far. It cannot be
    // misled by a stale world pose.
    auto fromScratch = [](const Transform& t) {
        glm::mat4 m(1.0f);
        for (const Transform* at = &t; at; at = at->parent())
            m = glm::translate(glm::mat4(1.0f), at->localPosition()) * glm::mat4_cast(at->localRotation()) *
                glm::scale(glm::mat4(1.0f), at->localScale()) * m;
        return m;
    };
    // A fixed seed makes every run take the same steps, so the step number in a failure message
    // can be reached again.
    std::uint32_t state = 12345;
    auto roll = [&state](std::uint32_t n) {
        // Unsigned arithmetic wraps by definition, so the overflow is intended. The low bits of
        // such a generator repeat after few steps, and the shift drops them before the remainder
        // is taken.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    for (int i = 0; i < 2000; ++i) {
        Transform& t = *all[roll(5)];
        // Both values are read before the move, for the comparison after it.
        const std::uint64_t seen = root.descendantChangeStamp();
        const std::uint64_t sideVersion = side.version();
        switch (roll(4)) {
            // Items in braces are evaluated from left to right, so the rolls fall in a fixed
            // order.
            case 0: t.setLocalPosition({float(roll(7)), float(roll(5)) - 2.0f, float(roll(9))}); break;
            case 1: t.setLocalEulerAngles({0.0f, float(roll(360)), float(roll(4) * 10)}); break;
            // Scales are even on all axes, so turned children get no shear. With three values to
            // roll, the present one can come up again, and the checks below still expect such a
            // call to count as a change.
            case 2: t.setLocalScale(glm::vec3(1.0f + float(roll(3)))); break;
            default: {  // read one, leaving the others as they are
                const glm::mat4 expected = fromScratch(t);
                // Column 3 of a glm matrix holds the translation, which is the world position.
                EXPECT_TRUE(Near(t.position(), glm::vec3(expected[3]), 1e-3f)) << "step " << i;
                // With w = 0 the translation drops out, and (1, 1, 1) brings in all three axes at
                // once.
                EXPECT_TRUE(Near(t.TransformVector({1, 1, 1}), glm::vec3(expected * glm::vec4(1, 1, 1, 0)), 1e-3f))
                    << "step " << i;
                // Goes on with the for loop, past the checks below: they expect a move, and a read
                // changes no stamp.
                continue;
            }
        }
        // The stamp covers what lies below a transform and not the transform itself, so moving the
        // root must leave its own stamp alone while a move of any other transform raises it.
        EXPECT_EQ(root.descendantChangeStamp() > seen, &t != &root) << "step " << i;
        // The branch moves only with itself or the root; a, b and c are not above it.
        EXPECT_EQ(side.version() != sideVersion, &t == &root || &t == &side) << "step " << i;
    }
    // Taking a child away counts as a change below its old parent.
    const std::uint64_t before = b.descendantChangeStamp();
    c.SetParent(&side);
    EXPECT_GT(b.descendantChangeStamp(), before);
    // The new parent's stamp is held against one read from b, so stamps of different transforms
    // have to follow one common order.
    EXPECT_GT(side.descendantChangeStamp(), before);
}

}  // namespace
