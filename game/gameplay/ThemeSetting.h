#pragma once
// ThemeSetting: the look around the track: the decoration tiles beside it and the runner's particle
// effects. A shared data asset; the templates belong to the object-template database.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace rr {

struct ThemeSetting {
    /// The asset's name.
    std::string name;
    /// Decoration tile templates, one picked at random per tile; must not be empty where a track is built.
    std::vector<engine::Ref<engine::GameObject>> Decorators;
    engine::Ref<engine::GameObject> noteHitParticle;  ///< when a music note is caught; may be empty
    engine::Ref<engine::GameObject> landingParticle;  ///< when the runner lands; may be empty
    engine::Ref<engine::GameObject> jumpUpParticle;   ///< when the runner jumps off; may be empty
};

}  // namespace rr
