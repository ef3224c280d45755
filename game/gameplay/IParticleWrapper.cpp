#include "game/gameplay/IParticleWrapper.h"

#include "engine/core/GameObject.h"

namespace rr {

void IParticleWrapper::RemapReferences(const engine::CloneMap& map) { particle = map.Find(particle); }

}  // namespace rr
