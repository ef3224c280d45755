#pragma once
// AnimationDatabase: the runner's animation clips by name, from the die, jump, movement and
// wall-run archives.

#include "engine/anim/AnimationClip.h"
#include "game/data/ResourceDatabase.h"

#include <memory>

namespace rr {

class AnimationDatabase : public ResourceDatabase<engine::AnimationClip> {
    RR_COMPONENT(AnimationDatabase)

public:
    std::vector<std::string> ResourcePaths() const override {
        return {"animations/dieanim", "animations/jumpanim", "animations/movement", "animations/wallrunanim"};
    }
};

}  // namespace rr
