#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HookProbe.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::BoxCollider;
using engine::GameObject;
using Lines = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "<own object> <phase> <other collider's object>" for every trigger callback of its object,
// then runs the optional reaction for that phase.
class TriggerRecorder final : public engine::Component {
    RR_COMPONENT(TriggerRecorder)
public:
    Lines* log = nullptr;
    std::function<void(BoxCollider& other)> onEnter;

protected:
    void OnTriggerEnter(BoxCollider& other) override {
        Write("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(BoxCollider& other) override { Write("stay", other); }
    void OnTriggerExit(BoxCollider& other) override { Write("exit", other); }

private:
    void Write(const char* phase, BoxCollider& other) {
        log->push_back(gameObject().name() + " " + phase + " " + other.gameObject().name());
    }
};

// Moves its object along x every physics step and marks the step in the log, so the log reads
// step by step.
class StepMover final : public engine::Component {
    RR_COMPONENT(StepMover)
public:
    Lines* log = nullptr;
    float startX = 0.0f;
    float stepX = 0.0f;
    int steps = 0;

protected:
    void FixedUpdate() override {
        ++steps;
        log->push_back("step " + std::to_string(steps));
        transform().setPosition({startX + stepX * static_cast<float>(steps - 1), 0.0f, 0.0f});
    }
};

class TriggerPass : public rr::test::EngineTest {
public:
    TriggerRecorder& Listen(GameObject& go) {
        auto& recorder = go.AddComponent<TriggerRecorder>();
        recorder.log = &log;
        return recorder;
    }

    // A unit box (unless sized) with a recorder on its object.
    BoxCollider& Box(const std::string& name, glm::vec3 position, bool isTrigger, engine::Transform* parent = nullptr,
                     glm::vec3 size = glm::vec3(1.0f)) {
        GameObject& go = GameObject::Create(name, parent);
        go.transform().setLocalPosition(position);
        Listen(go);
        auto& box = go.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = isTrigger;
        return box;
    }

    BoxCollider& Body(const std::string& name, glm::vec3 position, bool isTrigger = false,
                      engine::Transform* parent = nullptr) {
        BoxCollider& box = Box(name, position, isTrigger, parent);
        box.gameObject().AddComponent<engine::Rigidbody>().isKinematic = true;
        return box;
    }

    // One trigger pass; returns what it reported.
    Lines Step() {
        log.clear();
        engine_.physics().Step();
        return log;
    }

    Lines log;
};

TEST_F(TriggerPass, BodyCrossingATriggerEntersStaysAndExitsStepByStep) {
    Box("gate", {0, 0, 0}, true);
    BoxCollider& body = Body("body", {-10, 0, 0});
    auto& mover = body.gameObject().AddComponent<StepMover>();
    mover.log = &log;
    mover.startX = -2.1f;  // steps of 0.4: the unit boxes overlap from x = -0.9 (step 4) to 0.7 (step 8)
    mover.stepX = 0.4f;

    ASSERT_TRUE(engine_.RunUntil([&] { return mover.steps >= 10; }, 100));
    EXPECT_THAT(log, ElementsAre("step 1", "step 2", "step 3",                                //
                                 "step 4", "body enter gate", "gate enter body",              //
                                 "step 5", "body stay gate", "gate stay body",                //
                                 "step 6", "body stay gate", "gate stay body",                //
                                 "step 7", "body stay gate", "gate stay body",                //
                                 "step 8", "body stay gate", "gate stay body",                //
                                 "step 9", "body exit gate", "gate exit body",                //
                                 "step 10"));
    EXPECT_EQ(engine_.physics().contactCount(), 0u);
}

// The engine makes its world when the first collider is enabled; colliders enabled inside a
// FixedUpdate, the world's first included, are tested in that same step.
TEST_F(TriggerPass, CollidersEnabledInsideAStepAreTestedInThatStep) {
    GameObject& maker = GameObject::Create("maker");
    auto& probe = maker.AddComponent<rr::test::HookProbe>("maker", nullptr);
    probe.actions["FixedUpdate"] = [this, made = false](rr::test::HookProbe&) mutable {
        log.push_back("step");
        if (std::exchange(made, true)) return;
        Box("gate", {0, 0, 0}, true);
        Body("body", {0.5f, 0, 0});
    };
    ASSERT_TRUE(engine_.RunUntil([&] { return std::count(log.begin(), log.end(), "step") == 2; }, 10));
    EXPECT_THAT(log, ElementsAre("step", "body enter gate", "gate enter body",  //
                                 "step", "body stay gate", "gate stay body"));
}

TEST_F(TriggerPass, BothSidesAndAnAncestorBodyHear) {
    GameObject& runner = GameObject::Create("runner");
    runner.AddComponent<engine::Rigidbody>();
    Listen(runner);
    BoxCollider& feet = Box("feet", {0, 0, 0}, false, &runner.transform());
    BoxCollider& gate = Box("gate", {0.5f, 0, 0}, true);
    Listen(GameObject::Create("bystander"));

    BoxCollider* gateHeard = nullptr;
    gate.gameObject().GetComponent<TriggerRecorder>()->onEnter = [&](BoxCollider& other) { gateHeard = &other; };

    EXPECT_THAT(Step(), ElementsAre("feet enter gate", "runner enter gate", "gate enter feet"));
    EXPECT_EQ(gateHeard, &feet);
    EXPECT_EQ(feet.attachedRigidbody(), runner.GetComponent<engine::Rigidbody>());
    EXPECT_EQ(gate.attachedRigidbody(), nullptr);
}

TEST_F(TriggerPass, PairsNeedABodyAndATrigger) {
    struct Case {
        const char* name;
        bool aBody, aTrigger, bBody, bTrigger;
        bool bOnBodyOfA;  // b is a child of a, so both share a's body
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"solid body, solid box", true, false, false, false, false, {}},
        {"solid body, trigger box", true, false, false, true, false, {"a enter b", "b enter a"}},
        {"trigger body, solid box", true, true, false, false, false, {"a enter b", "b enter a"}},
        {"trigger box, solid body (body side first)", false, true, true, false, false, {"b enter a", "a enter b"}},
        {"two triggers without a body", false, true, false, true, false, {}},
        {"two bodies, both triggers (once)", true, true, true, true, false, {"a enter b", "b enter a"}},
        {"two solid bodies", true, false, true, false, false, {}},
        {"two colliders of one body", true, false, false, true, true, {}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 100.0f;  // each case far from the others
        BoxCollider& a = c.aBody ? Body("a", {x, 0, 0}, c.aTrigger) : Box("a", {x, 0, 0}, c.aTrigger);
        engine::Transform* parent = c.bOnBodyOfA ? &a.transform() : nullptr;
        const glm::vec3 bPos = c.bOnBodyOfA ? glm::vec3(0.5f, 0, 0) : glm::vec3(x + 0.5f, 0, 0);
        BoxCollider& b = c.bBody ? Body("b", bPos, c.bTrigger, parent) : Box("b", bPos, c.bTrigger, parent);
        EXPECT_EQ(Step(), c.expected);
        EXPECT_EQ(engine_.physics().contactCount(), c.expected.empty() ? 0u : 1u);
        a.gameObject().SetActive(false);
        b.gameObject().SetActive(false);
        EXPECT_THAT(Step(), IsEmpty());
    }
}

TEST_F(TriggerPass, RotatedBoxesOverlapOnlyWhereTheyReallyMeet) {
    // The body is a cube turned 45 degrees about z. The gate sits where the two bounding boxes
    // overlap but the turned face keeps the cubes apart.
    BoxCollider& body = Body("body", {0, 0, 0});
    body.transform().setEulerAngles({0, 0, 45});
    BoxCollider& gate = Box("gate", {1.1f, 1.1f, 0}, true);
    EXPECT_THAT(Step(), IsEmpty());
    EXPECT_EQ(engine_.physics().contactCount(), 0u);

    // Beside the body the turned corner reaches 0.707 along x: the gate's face at 0.65 touches it.
    gate.transform().setPosition({1.15f, 0, 0});
    EXPECT_THAT(Step(), ElementsAre("body enter gate", "gate enter body"));
    gate.transform().setPosition({1.25f, 0, 0});
    EXPECT_THAT(Step(), ElementsAre("body exit gate", "gate exit body"));
}

TEST_F(TriggerPass, LeavingTheWorldEndsContactsSilently) {
    struct Case {
        const char* name;
        std::function<void(BoxCollider& body, BoxCollider& gate, bool leave)> act;
    };
    const std::vector<Case> cases = {
        {"gate collider disabled", [](BoxCollider&, BoxCollider& gate, bool leave) { gate.setEnabled(!leave); }},
        {"body collider disabled", [](BoxCollider& body, BoxCollider&, bool leave) { body.setEnabled(!leave); }},
        {"gate object deactivated",
         [](BoxCollider&, BoxCollider& gate, bool leave) { gate.gameObject().SetActive(!leave); }},
        {"body object deactivated",
         [](BoxCollider& body, BoxCollider&, bool leave) { body.gameObject().SetActive(!leave); }},
        {"gate's parent deactivated",
         [](BoxCollider&, BoxCollider& gate, bool leave) {
             gate.transform().parent()->gameObject().SetActive(!leave);
         }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 100.0f;
        GameObject& holder = GameObject::Create("holder");
        holder.transform().setPosition({x, 0, 0});
        BoxCollider& gate = Box("gate", {0, 0, 0}, true, &holder.transform());
        BoxCollider& body = Body("body", {x + 0.5f, 0, 0});
        EXPECT_THAT(Step(), ElementsAre("body enter gate", "gate enter body"));
        EXPECT_THAT(Step(), ElementsAre("body stay gate", "gate stay body"));

        c.act(body, gate, true);
        EXPECT_EQ(engine_.physics().contactCount(), 0u);
        EXPECT_THAT(Step(), IsEmpty());
        EXPECT_THAT(Step(), IsEmpty());

        c.act(body, gate, false);
        EXPECT_THAT(Step(), ElementsAre("body enter gate", "gate enter body"));
        // Off and on again between two passes: still a new contact, not a continued one.
        c.act(body, gate, true);
        c.act(body, gate, false);
        EXPECT_THAT(Step(), ElementsAre("body enter gate", "gate enter body"));
        holder.SetActive(false);
        body.gameObject().SetActive(false);
    }
}

TEST_F(TriggerPass, DestroyedObjectsEndContactsSilently) {
    BoxCollider& body = Body("body", {0, 0, 0});
    BoxCollider& gate = Box("gate", {0.5f, 0, 0}, true);
    BoxCollider& wall = Box("wall", {-0.5f, 0, 0}, true);
    EXPECT_THAT(Step(), ElementsAre("body enter gate", "gate enter body", "body enter wall", "wall enter body"));
    ASSERT_EQ(engine_.physics().colliderCount(), 3u);

    // Destroyed between passes: the gate's object goes at the end of the frame, unheard.
    engine::Destroy(gate.gameObject());
    log.clear();
    engine_.RunFrames(3);
    EXPECT_EQ(engine_.physics().colliderCount(), 2u);
    EXPECT_THAT(Step(), ElementsAre("body stay wall", "wall stay body"));

    // Destroyed from a trigger callback (only the wall's collider): the rest of that pass still
    // runs, then the collider goes at the end of the frame, unheard.
    auto& destroyer = Listen(GameObject::Create("destroyer"));
    destroyer.gameObject().AddComponent<BoxCollider>().isTrigger = true;
    GameObject& wallObject = wall.gameObject();
    destroyer.onEnter = [wallCollider = engine::Ref<BoxCollider>(wall)](BoxCollider&) {
        if (wallCollider) engine::Destroy(*wallCollider);
    };
    EXPECT_THAT(Step(), ElementsAre("body stay wall", "wall stay body", "body enter destroyer", "destroyer enter body"));
    log.clear();
    engine_.RunFrames(3);
    EXPECT_EQ(engine_.physics().colliderCount(), 2u);
    EXPECT_EQ(wallObject.GetComponent<BoxCollider>(), nullptr);

    // And the body itself: the destroyer hears no exit either.
    engine::Destroy(body.gameObject());
    engine_.RunFrames(3);
    EXPECT_THAT(Step(), IsEmpty());
    for (const std::string& line : log) EXPECT_EQ(line.find("exit"), std::string::npos) << line;
    EXPECT_EQ(engine_.physics().colliderCount(), 1u);
    EXPECT_EQ(engine_.physics().contactCount(), 0u);
}

TEST_F(TriggerPass, ListenersMayChangeTheWorldDuringDispatch) {
    struct Case {
        const char* name;
        // Runs when the runner enters a gate; gets the runner's collider and the fixture.
        std::function<void(BoxCollider& runner, BoxCollider& gate, TriggerPass& t)> onRunnerEnter;
        Lines first;
        Lines second;
    };
    const std::vector<Case> cases = {
        {"runner disables the gate it touched first",
         [](BoxCollider&, BoxCollider& gate, TriggerPass&) {
             if (gate.gameObject().name() == "g1") gate.setEnabled(false);
         },
         {"runner enter g1", "runner enter g2", "g2 enter runner", "runner enter g3", "g3 enter runner"},
         {"runner stay g2", "g2 stay runner", "runner stay g3", "g3 stay runner"}},
        {"runner disables itself on the second gate",
         [](BoxCollider& runner, BoxCollider& gate, TriggerPass&) {
             if (gate.gameObject().name() == "g2") runner.setEnabled(false);
         },
         {"runner enter g1", "g1 enter runner", "runner enter g2"},
         {}},
        {"runner turns the first gate off and on again, once",
         [toggled = std::make_shared<bool>(false)](BoxCollider&, BoxCollider& gate, TriggerPass&) {
             if (gate.gameObject().name() != "g1" || *toggled) return;
             *toggled = true;
             gate.setEnabled(false);
             gate.setEnabled(true);
         },
         {"runner enter g1", "runner enter g2", "g2 enter runner", "runner enter g3", "g3 enter runner"},
         {"runner enter g1", "g1 enter runner", "runner stay g2", "g2 stay runner", "runner stay g3",
          "g3 stay runner"}},
        {"runner makes a new gate in its place",
         [](BoxCollider& runner, BoxCollider& gate, TriggerPass& t) {
             if (gate.gameObject().name() != "g1") return;
             for (int i = 0; i < 64; ++i) t.Box("extra", {500, 0, 0}, true);  // the world's list grows
             t.Box("g4", runner.transform().localPosition(), true, runner.transform().parent());
         },
         {"runner enter g1", "g1 enter runner", "runner enter g2", "g2 enter runner", "runner enter g3",
          "g3 enter runner"},
         {"runner stay g1", "g1 stay runner", "runner stay g2", "g2 stay runner", "runner stay g3",
          "g3 stay runner", "runner enter g4", "g4 enter runner"}},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 1000.0f;
        GameObject& root = GameObject::Create("case");
        root.transform().setPosition({x, 0, 0});
        std::vector<BoxCollider*> gates;
        for (const char* name : {"g1", "g2", "g3"}) gates.push_back(&Box(name, {0, 0, 0}, true, &root.transform()));
        BoxCollider& runner = Body("runner", {0.3f, 0, 0}, true, &root.transform());
        runner.gameObject().GetComponent<TriggerRecorder>()->onEnter = [&](BoxCollider& gate) {
            c.onRunnerEnter(runner, gate, *this);
        };
        EXPECT_EQ(Step(), c.first);
        EXPECT_EQ(Step(), c.second);
        root.SetActive(false);
    }
}

TEST_F(TriggerPass, ContactsComeInColliderOrderWhateverTheRegistrationOrder) {
    std::vector<BoxCollider*> gates;
    for (const char* name : {"g0", "g1", "g2", "g3"}) gates.push_back(&Box(name, {0, 0, 0}, true));
    for (BoxCollider* g : gates) g->setEnabled(false);
    for (int i : {2, 0, 3, 1}) gates[static_cast<std::size_t>(i)]->setEnabled(true);
    Body("runner", {0.2f, 0, 0});

    EXPECT_THAT(Step(), ElementsAre("runner enter g0", "g0 enter runner", "runner enter g1", "g1 enter runner",
                                    "runner enter g2", "g2 enter runner", "runner enter g3", "g3 enter runner"));
    // Exits fall in the same order among the stays.
    gates[1]->transform().setPosition({5, 0, 0});
    EXPECT_THAT(Step(), ElementsAre("runner stay g0", "g0 stay runner", "runner exit g1", "g1 exit runner",
                                    "runner stay g2", "g2 stay runner", "runner stay g3", "g3 stay runner"));
}

TEST_F(TriggerPass, BoxesFollowEveryChangeOfTheirColliderOrTransform) {
    struct Case {
        const char* name;
        std::function<void(BoxCollider& gate)> change;
    };
    const std::vector<Case> cases = {
        {"gate moved", [](BoxCollider& g) { g.transform().Translate({0, 3, 0}); }},
        {"gate's parent moved", [](BoxCollider& g) { g.transform().parent()->Translate({0, 0, 3}); }},
        {"gate's parent scaled down", [](BoxCollider& g) { g.transform().parent()->setLocalScale(glm::vec3(0.1f)); }},
        {"gate's parent turned", [](BoxCollider& g) { g.transform().parent()->setEulerAngles({0, 90, 0}); }},
        {"gate shrunk", [](BoxCollider& g) { g.size = glm::vec3(0.1f); }},
        {"gate's centre shifted", [](BoxCollider& g) { g.center = {0, -2, 0}; }},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 100.0f;
        // A long thin gate under a holder, reaching 2 units along x to a body at its tip.
        GameObject& holder = GameObject::Create("holder");
        holder.transform().setPosition({x, 0, 0});
        BoxCollider& gate = Box("gate", {1, 0, 0}, true, &holder.transform(), {2, 0.5f, 0.5f});
        BoxCollider& body = Body("body", {x + 1.8f, 0, 0});
        body.size = glm::vec3(0.3f);
        EXPECT_THAT(Step(), ElementsAre("body enter gate", "gate enter body"));
        EXPECT_THAT(Step(), ElementsAre("body stay gate", "gate stay body"));
        c.change(gate);
        EXPECT_THAT(Step(), ElementsAre("body exit gate", "gate exit body"));
        holder.SetActive(false);
        body.gameObject().SetActive(false);
    }
}

TEST_F(TriggerPass, BodiesAddedRemovedOrReparentedChangeWhoIsTested) {
    BoxCollider& crate = Box("crate", {0, 0, 0}, false);
    Box("gate", {0.5f, 0, 0}, true);
    EXPECT_THAT(Step(), IsEmpty());

    auto& rb = crate.gameObject().AddComponent<engine::Rigidbody>();
    EXPECT_THAT(Step(), ElementsAre("crate enter gate", "gate enter crate"));

    // Without its body the crate is static again: both colliders are still there, but the pair is
    // no longer tested, so it ends with an exit (once).
    engine::Destroy(rb);
    log.clear();
    engine_.RunFrames(3);
    engine_.physics().Step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "crate exit gate"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "gate exit crate"), 1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "gate exit crate");
    EXPECT_EQ(engine_.physics().contactCount(), 0u);

    // Put under a cart that has a body, the crate belongs to the cart's body; the cart hears too.
    GameObject& cart = GameObject::Create("cart");
    cart.AddComponent<engine::Rigidbody>();
    Listen(cart);
    cart.transform().setPosition({0, -5, 0});
    EXPECT_THAT(Step(), IsEmpty());
    crate.transform().SetParent(&cart.transform());
    EXPECT_THAT(Step(), ElementsAre("crate enter gate", "cart enter gate", "gate enter crate"));
}

}  // namespace

namespace {

// What the pass must find: the oriented test on boxes worked out from scratch, with the same
// world-axis box reject before it.
bool TouchesFromScratch(const BoxCollider& a, const BoxCollider& b) {
    const engine::Obb x = a.worldBox();
    const engine::Obb y = b.worldBox();
    const glm::vec3 hx = x.AabbHalfExtents();
    const glm::vec3 hy = y.AabbHalfExtents();
    for (int i = 0; i < 3; ++i)
        if (x.center[i] - hx[i] > y.center[i] + hy[i] || y.center[i] - hy[i] > x.center[i] + hx[i]) return false;
    return engine::Overlaps(x, y);
}

}  // namespace

// A track far from the origin slides under a still body, as a level's does: zones on platforms
// under it start touching the body exactly at some steps. Midway a platform is moved on the track,
// the track is turned a little and a zone is re-parented; every step the pass must report what
// boxes worked out from scratch say.
TEST_F(TriggerPass, ZonesOnASlidingTrackMeetTheBodyExactlyWhenTheirBoxesDo) {
    GameObject& stage = GameObject::Create("stage");
    stage.transform().setLocalPosition({0.0f, 0.0f, 5.0f});
    GameObject& track = GameObject::Create("track", &stage.transform());
    track.transform().setLocalPosition({0.0f, 0.0f, 1000.0f});
    std::vector<GameObject*> platforms;
    std::vector<BoxCollider*> zones;
    for (int p = 0; p < 4; ++p) {
        GameObject& platform = GameObject::Create("platform" + std::to_string(p), &track.transform());
        platform.transform().setLocalPosition({0.25f * static_cast<float>(p), 0.0f, 3.0f * static_cast<float>(p)});
        platforms.push_back(&platform);
        for (int z = 0; z < 3; ++z)
            zones.push_back(&Box("zone" + std::to_string(p) + std::to_string(z), {0.0f, 0.0f, 0.5f * static_cast<float>(z)},
                                 true, &platform.transform(), {1.0f, 1.0f, 0.5f}));
    }
    BoxCollider& body = Body("body", {0.0f, 0.0f, 0.0f});
    const float speed = 0.25f;  // a multiple of the zones' sizes: edges meet the body's exactly

    int contactsSeen = 0;
    for (int step = 0; step < 4100; ++step) {
        glm::vec3 at = track.transform().localPosition();
        at.z -= speed;
        track.transform().setLocalPosition(at);
        if (step == 4030) platforms[1]->transform().setLocalPosition({0.5f, 0.0f, 4.0f});
        if (step == 4040) track.transform().setLocalEulerAngles({0.0f, 3.0f, 0.0f});
        if (step == 4050) zones[0]->transform().SetParent(&platforms[3]->transform(), false);
        const Lines heard = Step();
        for (const BoxCollider* zone : zones) {
            const std::string name = zone->gameObject().name();
            const bool reported = std::any_of(heard.begin(), heard.end(), [&](const std::string& line) {
                return line == "body enter " + name || line == "body stay " + name;
            });
            ASSERT_EQ(reported, TouchesFromScratch(body, *zone)) << "step " << step << ", " << name;
            contactsSeen += reported ? 1 : 0;
        }
    }
    EXPECT_GT(contactsSeen, 40) << "the track passed the body";
}

// Two tracks slide past a still body in opposite directions at different speeds, each with its
// colliders kept under it; midway a zone is taken from the first track to the second and the first
// is destroyed. Every step the pass must report what boxes worked out from scratch say.
TEST_F(TriggerPass, CollidersOfTracksSlidingApartMeetTheBodyExactlyWhenTheirBoxesDo) {
    GameObject& near = GameObject::Create("near");
    near.transform().setLocalPosition({0.0f, 0.0f, 60.0f});
    GameObject& far = GameObject::Create("far");
    far.transform().setLocalPosition({0.3f, 0.0f, -80.0f});
    std::vector<BoxCollider*> zones;
    for (int z = 0; z < 40; ++z) {
        GameObject& track = z % 2 ? far : near;
        zones.push_back(&Box("zone" + std::to_string(z), {0.1f * static_cast<float>(z % 5), 0.0f, 3.0f * static_cast<float>(z)},
                             true, &track.transform(), {1.0f, 1.0f, 0.5f + 0.25f * static_cast<float>(z % 3)}));
    }
    BoxCollider& body = Body("body", {0.0f, 0.0f, 0.0f});

    int contactsSeen = 0;
    bool nearGone = false;
    for (int step = 0; step < 600; ++step) {
        if (!nearGone) near.transform().Translate({0.0f, 0.0f, -0.25f}, engine::Space::World);
        far.transform().Translate({0.0f, 0.0f, 0.5f}, engine::Space::World);
        if (step == 300) {
            zones[2]->transform().SetParent(&far.transform());
            std::erase_if(zones, [&](BoxCollider* zone) { return zone->transform().parent() == &near.transform(); });
            engine::Destroy(near);
            engine_.RunFrames(1);
            nearGone = true;
        }
        const Lines heard = Step();
        for (const BoxCollider* zone : zones) {
            const std::string name = zone->gameObject().name();
            const bool reported = std::any_of(heard.begin(), heard.end(), [&](const std::string& line) {
                return line == "body enter " + name || line == "body stay " + name;
            });
            ASSERT_EQ(reported, TouchesFromScratch(body, *zone)) << "step " << step << ", " << name;
            contactsSeen += reported ? 1 : 0;
        }
    }
    EXPECT_GT(contactsSeen, 40) << "the tracks passed the body";
}
