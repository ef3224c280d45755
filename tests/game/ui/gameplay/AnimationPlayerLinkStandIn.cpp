// The star presenter calls engine::AnimationPlayer::Play, which the animation player's own sources
// define; until those are part of this build, this weak definition lets the game tests link. The
// tests give the presenter no animation players, so it is never called, and a real definition,
// once linked, takes its place. Delete this file when engine/anim/AnimationPlayer.cpp is in.

#include "engine/anim/AnimationPlayer.h"

namespace engine {

[[gnu::weak]] AnimationState* AnimationPlayer::Play(const AnimationClipPtr& /*clip*/) { return nullptr; }

}  // namespace engine
