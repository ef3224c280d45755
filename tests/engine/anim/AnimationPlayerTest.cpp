// The animation player: cross-fades on one layer (weights, no restart of a clip already playing,
// states leaving the blend), speeds, remaining durations, end callbacks, and the blended pose it
// puts on the bones it finds by name under its object.

#include "engine/anim/AnimationPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using engine::AnimationClip;
using engine::AnimationClipPtr;
using engine::AnimationPlayer;
using engine::AnimationState;
using engine::BoneTrack;
using engine::GameObject;

// A clip that holds `bone` at `degrees` about x (and, when given, the bone at local y `height`).
AnimationClipPtr Pose(const char* name, float length, const char* bone, float degrees, bool loop = false,
                      float height = NAN) {
    BoneTrack track;
    track.bone = bone;
    track.rotations = {{0.0f, engine::EulerToQuat({degrees, 0, 0})}};
    if (!std::isnan(height)) track.positions = {{0.0f, {0, height, 0}}};
    return std::make_shared<AnimationClip>(name, length, loop, std::vector<BoneTrack>{track});
}

float AngleAboutX(const engine::Transform& t) {
    const glm::vec3 up = t.localRotation() * glm::vec3(0, 1, 0);
    return glm::degrees(std::atan2(up.z, up.y));
}

// A small rig: runner / Rig / Hips / (LegL, Spine / ArmL).
class AnimationPlayerTest : public rr::test::EngineTest {
protected:
    AnimationPlayerTest()
        : runner(GameObject::Create("Runner")),
          hips(GameObject::Create("Hips", &GameObject::Create("Rig", &runner.transform()).transform())),
          legL(GameObject::Create("LegL", &hips.transform())),
          armL(GameObject::Create("ArmL", &GameObject::Create("Spine", &hips.transform()).transform())),
          player(runner.AddComponent<AnimationPlayer>()) {}

    float Weight(const AnimationClipPtr& clip) const {
        for (const auto& s : player.states())
            if (s->clip() == clip.get()) return s->weight();
        return 0.0f;
    }

    GameObject& runner;
    GameObject& hips;
    GameObject& legL;
    GameObject& armL;
    AnimationPlayer& player;
};

TEST_F(AnimationPlayerTest, CrossFadeBlendsWeightsAndDropsTheStateLeft) {
    const auto idle = Pose("Idle", 2.0f, "ArmL", 0.0f, true);
    const auto wave = Pose("Wave", 2.0f, "ArmL", 90.0f, true);
    EXPECT_EQ(player.currentState(), nullptr);
    EXPECT_EQ(player.CrossFade(nullptr, 0.2f), nullptr);

    AnimationState* first = player.CrossFade(idle, 0.0f);  // at once
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(player.currentState(), first);
    EXPECT_FLOAT_EQ(first->weight(), 1.0f);

    player.Advance(0.5f);
    AnimationState* second = player.CrossFade(wave, 0.2f);
    EXPECT_EQ(player.currentState(), second);
    player.Advance(0.1f);
    EXPECT_NEAR(Weight(idle), 0.5f, 1e-5f);
    EXPECT_NEAR(Weight(wave), 0.5f, 1e-5f);
    EXPECT_NEAR(AngleAboutX(armL.transform()), 45.0f, 0.01f);  // half-way between the two poses

    player.Advance(0.1f);
    ASSERT_EQ(player.states().size(), 1u);
    EXPECT_EQ(player.states()[0]->clip(), wave.get());
    EXPECT_NEAR(AngleAboutX(armL.transform()), 90.0f, 0.01f);

    // A fade of 0 drops every other state at once.
    player.CrossFade(idle, 0.1f);
    player.CrossFade(wave, 0.0f);
    EXPECT_EQ(player.states().size(), 1u);
}

TEST_F(AnimationPlayerTest, ACrossFadeToTheClipPlayingKeepsItsTimeAndPlayRestartsIt) {
    const auto run = Pose("Run", 1.0f, "LegL", 10.0f, true);
    const auto jump = Pose("Jump", 1.0f, "LegL", 20.0f);
    player.CrossFade(run, 0.0f);
    player.Advance(0.3f);
    AnimationState* again = player.CrossFade(run, 0.2f);
    EXPECT_NEAR(again->time(), 0.3f, 1e-5f);
    EXPECT_EQ(player.states().size(), 1u);

    // Fading back to a clip that is fading out keeps it too.
    player.CrossFade(jump, 0.2f);
    player.Advance(0.1f);
    EXPECT_NEAR(player.CrossFade(run, 0.2f)->time(), 0.4f, 1e-5f);

    // A clip that has played out (not looping) starts again.
    player.CrossFade(jump, 0.0f);
    player.Advance(1.5f);
    EXPECT_FLOAT_EQ(player.CrossFade(jump, 0.2f)->time(), 0.0f);

    player.Advance(0.2f);
    AnimationState* restarted = player.Play(run);
    EXPECT_FLOAT_EQ(restarted->time(), 0.0f);
    EXPECT_EQ(player.states().size(), 1u);
    EXPECT_FLOAT_EQ(restarted->weight(), 1.0f);
}

TEST_F(AnimationPlayerTest, SpeedSetsTimeAndRemainingDuration) {
    const auto clip = Pose("Clip", 1.2f, "LegL", 0.0f);
    AnimationState* s = player.CrossFade(clip, 0.0f);
    s->speed = 2.0f;
    player.Advance(0.2f);
    EXPECT_NEAR(s->time(), 0.4f, 1e-5f);
    EXPECT_NEAR(s->remainingDuration(), 0.4f, 1e-5f);  // 0.8 s of clip at speed 2
    s->speed = -1.0f;
    EXPECT_NEAR(s->remainingDuration(), 0.4f, 1e-5f);  // back to its start
    s->speed = 1.0f;
    player.Advance(2.0f);
    EXPECT_FLOAT_EQ(s->time(), 1.2f);  // a clip that does not loop holds its end
    EXPECT_FLOAT_EQ(s->remainingDuration(), 0.0f);
}

TEST_F(AnimationPlayerTest, EndCallbacksRunOnceForAClipAndEveryCycleForALoop) {
    const auto once = Pose("Once", 0.5f, "LegL", 0.0f);
    const auto loop = Pose("Loop", 0.5f, "ArmL", 0.0f, true);
    int onceEnds = 0, loopEnds = 0;
    player.CrossFade(once, 0.0f)->onEnd = [&] { ++onceEnds; };
    for (int i = 0; i < 10; ++i) player.Advance(0.1f);
    EXPECT_EQ(onceEnds, 1);

    player.CrossFade(loop, 0.0f)->onEnd = [&] { ++loopEnds; };
    for (int i = 0; i < 16; ++i) player.Advance(0.1f);
    EXPECT_EQ(loopEnds, 3);

    // A callback may start another clip; clearing the callback stops it.
    const auto next = Pose("Next", 1.0f, "LegL", 30.0f);
    player.currentState()->onEnd = [&] { player.CrossFade(next, 0.0f); };
    for (int i = 0; i < 5; ++i) player.Advance(0.1f);
    EXPECT_EQ(player.currentState()->clip(), next.get());
    player.currentState()->onEnd = nullptr;
    player.Advance(2.0f);
}

TEST_F(AnimationPlayerTest, PosesOnlyTheBonesItsClipsAnimateAndBlendsPositions) {
    legL.transform().setLocalEulerAngles({0, 0, 25});
    hips.transform().setLocalPosition({0, 0.9f, 0});
    const auto low = Pose("Low", 1.0f, "Hips", 0.0f, true, 0.5f);
    const auto high = Pose("High", 1.0f, "Hips", 0.0f, true, 1.5f);
    const auto ghost = Pose("Ghost", 1.0f, "NoSuchBone", 45.0f, true);

    player.CrossFade(ghost, 0.0f);
    player.Advance(0.1f);
    EXPECT_NEAR(hips.transform().localPosition().y, 0.9f, 1e-6f);  // nothing animates the hips yet

    player.CrossFade(low, 0.0f);
    player.CrossFade(high, 0.4f);
    player.Advance(0.1f);  // weights 0.75 and 0.25
    EXPECT_NEAR(hips.transform().localPosition().y, 0.75f, 1e-5f);
    EXPECT_NEAR(legL.transform().localEulerAngles().z, 25.0f, 1e-3f);  // no clip has keys for it
}

TEST_F(AnimationPlayerTest, AdvancesInFramesOrInPhysicsSteps) {
    const auto clip = Pose("Clip", 10.0f, "LegL", 0.0f);
    AnimationState* s = player.CrossFade(clip, 0.0f);
    Frames(6);
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);  // six frames of 1/60 s

    player.updateInFixedStep = true;
    const float before = s->time();
    Frames(30);  // half a second: 25 physics steps of 0.02 s
    EXPECT_NEAR(s->time() - before, 0.5f, 0.021f);

    // A copy takes the settings but none of the states.
    GameObject& copy = engine::Instantiate(runner);
    const auto* copied = copy.GetComponent<AnimationPlayer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->updateInFixedStep);
    EXPECT_EQ(copied->currentState(), nullptr);
}

}  // namespace

// Preparing a clip leaves what plays alone (states, weights, the current state, the pose), and the
// clip prepared then plays as any other.
TEST_F(AnimationPlayerTest, PreparingAClipChangesNothingThatPlays) {
    const auto walk = Pose("Walk", 1.0f, "LegL", 30.0f, true);
    const auto star = Pose("Star", 0.5f, "ArmL", 60.0f);
    player.CrossFade(walk, 0.0f);
    player.Advance(0.1f);
    AnimationState* const walking = player.currentState();

    player.Prepare(star);
    player.Prepare(nullptr);
    ASSERT_EQ(player.states().size(), 1u);
    EXPECT_EQ(player.currentState(), walking);
    EXPECT_FLOAT_EQ(Weight(walk), 1.0f);
    EXPECT_EQ(Weight(star), 0.0f);
    player.Advance(0.1f);
    EXPECT_NEAR(AngleAboutX(legL.transform()), 30.0f, 1e-3f);
    EXPECT_NEAR(AngleAboutX(armL.transform()), 0.0f, 1e-3f);  // the prepared clip poses nothing

    ASSERT_NE(player.Play(star), nullptr);
    player.Advance(0.1f);
    EXPECT_EQ(player.currentState()->clip(), star.get());
    EXPECT_NEAR(AngleAboutX(armL.transform()), 60.0f, 1e-3f);
}
