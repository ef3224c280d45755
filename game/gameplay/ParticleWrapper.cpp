#include "game/gameplay/ParticleWrapper.h"

#include "game/settings/SettingsService.h"

#include <algorithm>

namespace rr {

std::int32_t ParticleWrapper::ReducedBurst(std::int32_t full) { return full <= 0 ? full : std::max(1, full / 4); }

void ParticleWrapper::Play() {
    if (!particle) return;
    if (!SettingsService::Current().reducedMotion) {
        particle->Play();
        return;
    }
    // The template's count stays as it is: only this burst is smaller.
    const std::int32_t full = particle->burstCount;
    particle->burstCount = ReducedBurst(full);
    particle->Play();
    particle->burstCount = full;
}

}  // namespace rr
