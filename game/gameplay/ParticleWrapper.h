#pragma once
// ParticleWrapper: the plain particle effect: Play() fires its particle system's burst.

#include "game/gameplay/IParticleWrapper.h"

namespace rr {

class ParticleWrapper final : public IParticleWrapper {
    RR_COMPONENT(ParticleWrapper)
public:
    ParticleWrapper() = default;
    ParticleWrapper(const ParticleWrapper&) = default;

    /// Plays `particle`; nothing when the template gave none.
    void Play() override;
};

}  // namespace rr
