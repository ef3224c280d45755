// Engine parts that must make nothing on the heap once prepared, counted with the benchmarks'
// allocation counter linked into this binary: the animation player cross-fading among the clips it
// was prepared for.

#include "bench/AllocationCounter.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AnimationClip;
using engine::AnimationClipPtr;
using engine::AnimationPlayer;
using engine::BoneTrack;
using engine::GameObject;

// A looping clip turning each of the first `bones` bones of the rig.
AnimationClipPtr Clip(const std::string& name, float length, int bones) {
    static const std::array<const char*, 4> kBones = {"Hips", "LegL", "LegR", "ArmL"};
    std::vector<BoneTrack> tracks;
    for (int i = 0; i < bones; ++i) {
        BoneTrack track;
        track.bone = kBones[static_cast<std::size_t>(i)];
        track.rotations = {{0.0f, engine::EulerToQuat({10.0f * static_cast<float>(i + 1), 0, 0})}};
        tracks.push_back(std::move(track));
    }
    return std::make_shared<AnimationClip>(name, length, true, std::move(tracks));
}

class PreparedAnimationPlayer : public rr::test::EngineTest {
protected:
    PreparedAnimationPlayer() : runner(GameObject::Create("Runner")), player(runner.AddComponent<AnimationPlayer>()) {
        engine::Transform* parent = &runner.transform();
        for (const char* bone : {"Hips", "LegL", "LegR", "ArmL"}) parent = &GameObject::Create(bone, parent).transform();
    }
    GameObject& runner;
    AnimationPlayer& player;
};

// Cross-fades quicker than the fades last keep every clip in the blend at once, and a spare state
// left by a small clip is taken for a larger one: neither makes anything once each clip is prepared.
TEST_F(PreparedAnimationPlayer, CrossFadesAmongPreparedClipsMakeNothing) {
    const std::array<AnimationClipPtr, 4> clips = {Clip("Run", 0.8f, 1), Clip("Jump", 0.5f, 4), Clip("Land", 0.4f, 2),
                                                   Clip("Slide", 0.6f, 3)};
    player.CrossFade(clips[0], 0.0f);
    for (const AnimationClipPtr& clip : clips) player.Prepare(clip);
    for (const AnimationClipPtr& clip : clips) player.Prepare(clip);  // again: nothing more

    const std::size_t before = rr::bench::Allocations();
    std::size_t mostStates = 0;
    for (int round = 0; round < 6; ++round) {
        for (std::size_t i = 0; i < clips.size(); ++i) {
            // Each round in another order, so spares meet clips larger than their last.
            player.CrossFade(clips[(i * (round % 2 ? 3 : 1) + static_cast<std::size_t>(round)) % clips.size()], 0.3f);
            player.Advance(0.05f);
            mostStates = std::max(mostStates, player.states().size());
        }
        player.Advance(0.5f);  // every fade ends: the states left go back to the spares
    }
    player.Play(clips[1]);
    player.Advance(0.1f);
    EXPECT_EQ(rr::bench::Allocations() - before, 0u);
    EXPECT_EQ(mostStates, clips.size());  // the blend did hold every clip at once
}

}  // namespace
