#include "game/gameplay/ParticleWrapper.h"

namespace rr {

void ParticleWrapper::Play() {
    if (particle) particle->Play();
}

}  // namespace rr
