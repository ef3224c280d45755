/*
 * Aims afresh from the target's transform on each physics step, so a moving target stays followed.
 */
#include "game/gameplay/LookAtTarget.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace rr {

void LookAtTarget::FixedUpdate() {
    if (target) transform().LookAt(*target);
}

void LookAtTarget::Fields(engine::FieldVisitor& v) {
    v.Reference("target", target);
}

}  // namespace rr
