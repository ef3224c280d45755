/*
 * Reports the particle reference to a field visitor; subclasses supply the playback.
 */
#include "game/gameplay/IParticleWrapper.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"

namespace rr {

void IParticleWrapper::Fields(engine::FieldVisitor& v) {
    v.Reference("particle", particle);
}

}  // namespace rr
