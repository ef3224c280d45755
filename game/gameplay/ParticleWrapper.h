#pragma once
// ParticleWrapper: the plain particle effect: Play() fires its particle system's burst; with the
// player's reduced motion on, a burst of a quarter of the particles (at least one).

#include "game/gameplay/IParticleWrapper.h"

namespace rr {

class ParticleWrapper final : public IParticleWrapper {
    RR_COMPONENT(ParticleWrapper)
public:
    ParticleWrapper() = default;
    ParticleWrapper(const ParticleWrapper&) = default;

    /// Plays `particle`; nothing when the template gave none.
    void Play() override;

    /// The particles of a burst of `full` with reduced motion on.
    static std::int32_t ReducedBurst(std::int32_t full);
};

}  // namespace rr
