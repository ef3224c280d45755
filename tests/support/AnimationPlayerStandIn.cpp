// Stands in for the animation player's own sources while they are not part of the build: the game's
// star presenter calls AnimationPlayer::Play, so the game tests need its symbols to link. The tests
// give the presenter no animation players, so none of this runs. tests/CMakeLists.txt compiles this
// file only while engine/anim/AnimationPlayer.cpp does not exist; the definitions are weak as well,
// so a real definition wins wherever both meet.

#include "engine/anim/AnimationPlayer.h"

namespace engine {

[[gnu::weak]] AnimationPlayer::AnimationPlayer(const AnimationPlayer& other) : Component(other) {}
[[gnu::weak]] AnimationState* AnimationPlayer::Play(const AnimationClipPtr& /*clip*/) { return nullptr; }
[[gnu::weak]] void AnimationPlayer::Update() {}
[[gnu::weak]] void AnimationPlayer::FixedUpdate() {}

}  // namespace engine
