#include "game/gameplay/LookAtTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace rr {

void LookAtTarget::FixedUpdate() {
    if (target) transform().LookAt(*target);
}

void LookAtTarget::RemapReferences(const engine::CloneMap& map) { target = map.Find(target); }

}  // namespace rr
