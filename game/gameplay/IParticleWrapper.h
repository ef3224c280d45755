#pragma once
// IParticleWrapper: a particle effect that can be pooled and played; the theme's effects are made of
// these and the runner's dance plays them (landing, note hit, jump off).

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace rr {

class IParticleWrapper : public engine::Component {
public:
    /// The effect's particle system (on the same object or a child), set in the template.
    engine::ParticleSystem* particle = nullptr;

    virtual void Play() = 0;

protected:
    IParticleWrapper() = default;
    IParticleWrapper(const IParticleWrapper&) = default;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace rr
