// The runner's sensor with real physics: how volumes are classified by layer, which are closed after
// one contact, how the platform count rises and falls (the sideways leave and the last platform
// included), and that a disabled runner touches nothing.

#include "game/player/PlayerSensor.h"

#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "tests/game/player/RunnerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rr::PlayerSensor;
using rr::TriggerType;

// Runs the sensor against stepped physics and keeps a log of what it reports. Listeners on the
// enter, stay and leave events store the trigger kind, the collider and the platform count at the
// moment of the call, which shows that the sensor notifies first and updates its count afterwards.
// Tests move volumes over the runner or away, and contacts change only when a frame steps the
// physics, so each move needs a Frames() call before its result is checked.
struct Heard {
    char what;  // 'e'nter, 's'tay, 'l'eave
    TriggerType type;
    engine::BoxCollider* collider;
    int countBefore;
};

class PlayerSensorTest : public rr::test::RunnerFixture {
protected:
    // The sensor is created before the listeners are attached, and they read its count through the
    // fixture, which has to outlive their use.
    PlayerSensorTest() : sensor_(MakeRunner().AddComponent<PlayerSensor>()) {
        sensor_.OnPlayerEnterTrigger.AddListener([this](TriggerType t, engine::BoxCollider& c) {
            heard_.push_back({'e', t, &c, sensor_.inPlatformCount()});
        });
        sensor_.OnPlayerStayInTrigger.AddListener([this](TriggerType t, engine::BoxCollider& c) {
            heard_.push_back({'s', t, &c, sensor_.inPlatformCount()});
        });
        sensor_.OnPlayerLeaveTrigger.AddListener([this](TriggerType t, engine::BoxCollider& c) {
            heard_.push_back({'l', t, &c, sensor_.inPlatformCount()});
        });
    }
    // Returns the records of one kind in the order heard but empties the whole log, the other
    // kinds included. A second call without a frame in between finds nothing.
    std::vector<Heard> Take(char what) {
        std::vector<Heard> out;
        for (const Heard& h : heard_)
            if (h.what == what) out.push_back(h);
        heard_.clear();
        return out;
    }

    PlayerSensor& sensor_;
    std::vector<Heard> heard_;
};

TEST_F(PlayerSensorTest, EveryTriggerLayerHasItsKindAndAnyOtherLayerIsUndefined) {
    const std::pair<const char*, TriggerType> cases[] = {
        {"BeforeWallTrigger", TriggerType::BeforeWallTrigger},
        {"BeforeEnterMusicNoteTrigger", TriggerType::BeforeEnterMusicNoteTrigger},
        {"MusicNoteTrigger", TriggerType::MusicNoteTrigger},
        {"BeforeEnterPlatformTrigger", TriggerType::BeforeEnterPlatformTrigger},
        {"InPlatformTrigger", TriggerType::PlatformTrigger},
        {"AfterLeavePlatformTrigger", TriggerType::AfterLeavePlatformTrigger},
        {"DeathTrigger", TriggerType::DeathTrigger},
        {"WinTrigger", TriggerType::WinTrigger},
        {"StopTrigger", TriggerType::StopTrigger},
        {"BeginTrigger", TriggerType::BeginTrigger},
        {"Default", TriggerType::Undefined},
        {"Player", TriggerType::Undefined},
        {"Decorator", TriggerType::Undefined},
    };
    for (const auto& [name, type] : cases) {
        const int layer = engine::Layers::NameToLayer(name);
        // A missing name comes back negative, and a negative layer is Undefined too, so without
        // this check the rows expecting Undefined could pass for the wrong reason.
        ASSERT_GE(layer, 0) << name << " is missing from the layer table";
        EXPECT_EQ(sensor_.GetTriggerTypeFromLayer(layer), type) << name;
    }
    // Confirms that layer 30 really has no name before it is used as the unnamed case.
    EXPECT_TRUE(engine::Layers::LayerToName(30).empty());
    EXPECT_EQ(sensor_.GetTriggerTypeFromLayer(30), TriggerType::Undefined);  // an unnamed layer
    EXPECT_EQ(sensor_.GetTriggerTypeFromLayer(-1), TriggerType::Undefined);
}

TEST_F(PlayerSensorTest, TheRunnerMeetsEveryTriggerLayerAndOnlyPlatformVolumesStayOpenAndCount) {
    // The sensor must have picked up the runner's own box by itself, as the test never assigns it.
    ASSERT_EQ(sensor_.gameObject().GetComponent<engine::BoxCollider>(), sensor_.playerCollider);
    // The first ten names follow the order of the TriggerType values, because the loop below casts
    // the index to the expected kind. The last, empty name leaves its volume on layer 0, which is
    // Undefined. A reordered or added kind has to be matched here and in the limit of 10.
    const char* layers[] = {"BeforeWallTrigger", "BeforeEnterMusicNoteTrigger", "MusicNoteTrigger",
                            "BeforeEnterPlatformTrigger", "InPlatformTrigger", "AfterLeavePlatformTrigger",
                            "DeathTrigger", "WinTrigger", "StopTrigger", "BeginTrigger", ""};
    std::vector<engine::BoxCollider*> volumes;
    for (const char* layer : layers) volumes.push_back(&MakeVolume(layer));
    // Which layers meet depends on the runner's own layer, so it is put on the one it is expected
    // to use before the first step.
    sensor_.gameObject().setLayer(engine::Layers::NameToLayer("Player"));
    Frames(1);

    const std::vector<Heard> entered = Take('e');
    ASSERT_EQ(entered.size(), volumes.size()) << "the runner on \"Player\" must meet every trigger layer";
    int platformVolumesSeen = 0;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const Heard& h = entered[i];
        // Contacts are expected in the order the volumes were created, which lets one index serve
        // for the layer name, the volume and the record.
        ASSERT_EQ(h.collider, volumes[i]);
        EXPECT_EQ(h.type, i < 10 ? static_cast<TriggerType>(i) : TriggerType::Undefined);
        // The two platform kinds are at index 3 and 4, so the count seen is 0 up to index 3, 1 at
        // index 4 and 2 from index 5 on.
        const bool platform = h.type == TriggerType::BeforeEnterPlatformTrigger || h.type == TriggerType::PlatformTrigger;
        // Each listener sees the count as it was before this entry.
        EXPECT_EQ(h.countBefore, platformVolumesSeen) << layers[i];
        if (platform) ++platformVolumesSeen;
        EXPECT_EQ(volumes[i]->enabled(), platform) << layers[i] << ": only platform volumes stay open";
    }
    EXPECT_EQ(sensor_.inPlatformCount(), 2);
    EXPECT_TRUE(sensor_.IsPlayerInThePlatform_Logically());

    // The open ones report every step; the closed ones are gone.
    Frames(1);
    const std::vector<Heard> stayed = Take('s');
    // Of the eleven volumes still over the runner, nine were closed by their first contact, the
    // one on layer 0 included.
    ASSERT_EQ(stayed.size(), 2u);
    EXPECT_EQ(stayed[0].type, TriggerType::BeforeEnterPlatformTrigger);
    EXPECT_EQ(stayed[1].type, TriggerType::PlatformTrigger);
}

TEST_F(PlayerSensorTest, LeavingOneOfTwoPlatformVolumesKeepsTheRunnerOnThePlatform) {
    Platform a = MakePlatform({Note(1.0f)});
    Platform b = MakePlatform({Note(2.0f)});
    a.platform->SetNextMapPlatform(b.platform);
    // Both volumes belong to the same platform and are entered in one step. Each counts on its
    // own, which gives 2.
    Over(*a.beforeEnter);
    Over(*a.inPlatform);
    Frames(1);
    EXPECT_EQ(sensor_.inPlatformCount(), 2);

    Away(*a.beforeEnter);
    Frames(1);
    // The log also holds the two entries and any stays, so the leave is picked out by kind.
    const std::vector<Heard> left = Take('l');
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].type, TriggerType::BeforeEnterPlatformTrigger);
    EXPECT_EQ(left[0].countBefore, 2);  // listeners hear the leave before the count drops
    EXPECT_EQ(sensor_.inPlatformCount(), 1);
    EXPECT_TRUE(sensor_.IsPlayerInThePlatform_Logically());
    EXPECT_FALSE(a.beforeEnter->enabled()) << "an approach volume is passed once";
}

TEST_F(PlayerSensorTest, AnInPlatformVolumeClosesOnlyWhenItsEndMarkerFiredAndANextPlatformExists) {
    struct Case {
        const char* name;
        bool hasNext;
        bool endMarkerFired;
        bool staysOpen;
    };
    // Of the four combinations, only the one with both a next platform and a fired end marker
    // closes the volume. The other three must let the runner come back.
    const Case cases[] = {
        {"left sideways before the end marker", true, false, true},
        {"passed its end toward the next platform", true, true, false},
        {"the last platform, end passed", false, true, true},
        {"the last platform, left sideways", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets new platforms, because a closed volume does not open again, but all share
        // one sensor, so the count has to be back at 0 when a case ends.
        Platform p = MakePlatform({Note(1.0f)});
        Platform next = MakePlatform({Note(2.0f)});
        if (c.hasNext) p.platform->SetNextMapPlatform(next.platform);
        Over(*p.inPlatform);
        Frames(1);
        ASSERT_EQ(sensor_.inPlatformCount(), 1);
        if (c.endMarkerFired) {
            // The end marker is reached while the runner is still inside the platform volume. Its
            // one contact closes it, so it can stay where it is without firing again.
            Over(*p.afterLeave);
            Frames(1);
            EXPECT_FALSE(p.afterLeave->enabled());
        }
        // Leaving comes after the marker, and the decision to close the volume is made at this
        // point from the state the marker and the link are in.
        Away(*p.inPlatform);
        Frames(1);
        EXPECT_EQ(sensor_.inPlatformCount(), 0);
        EXPECT_FALSE(sensor_.IsPlayerInThePlatform_Logically());
        EXPECT_EQ(p.inPlatform->enabled(), c.staysOpen);
        if (c.staysOpen) {
            // The runner can come back onto it, and then counts again.
            Over(*p.inPlatform);
            Frames(1);
            EXPECT_EQ(sensor_.inPlatformCount(), 1);
            // Takes the count back to 0 for the next case, whose first check expects exactly 1.
            Away(*p.inPlatform);
            Frames(1);
        }
        heard_.clear();
    }
}

TEST_F(PlayerSensorTest, ADisabledRunnerTouchesNothingMore) {
    // Created out of reach, so that it cannot touch the runner before the collider is disabled.
    engine::BoxCollider& wall = MakeVolume("BeforeWallTrigger", kAway);
    sensor_.DisablePlayerCollider(rr::PlayerDeath::Type::Wall);
    EXPECT_FALSE(sensor_.playerCollider->enabled());
    Over(wall);
    Frames(2);
    EXPECT_TRUE(heard_.empty());
    // A contact would have closed this volume, so its being open confirms independently of the
    // listeners that none took place.
    EXPECT_TRUE(wall.enabled());
}

TEST(PlayerSensorSetUp, TheRunnersBodyIsAKinematicTriggerBoxStandingOnItsFeet) {
    // There is no fixture here, so the test brings its own engine, which has to exist before any
    // game object is created.
    engine::Engine engine;
    engine::GameObject& runner = engine::GameObject::CreateTemplate("Runner");
    PlayerSensor::SetUpRunnerBody(runner);
    const auto* body = runner.GetComponent<engine::Rigidbody>();
    const auto* box = runner.GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(body && box);
    EXPECT_EQ(body->mass, 1.0f);
    EXPECT_EQ(body->drag, 1.0f);
    EXPECT_EQ(body->angularDrag, 1.0f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(body->interpolation, engine::Interpolation::None);
    EXPECT_EQ(body->collisionDetectionMode, engine::CollisionDetection::Discrete);
    EXPECT_TRUE(box->isTrigger);
    // A box 2 high centred at y 1 spans 1 - 2/2 = 0 to 2, so its underside lies at the runner's
    // origin.
    EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
    EXPECT_EQ(box->size, glm::vec3(0.6f, 2.0f, 1.0f));

    // Done once: a second set-up adds nothing and keeps what is there.
    PlayerSensor::SetUpRunnerBody(runner);
    std::vector<engine::BoxCollider*> boxes;
    runner.GetComponents(boxes);
    EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
