#pragma once
// ParticleSystem: a burst of small billboards. Play() emits `burstCount` particles at the object's
// position, each flying off in a random direction inside a cone around the object's up axis, slowed
// by drag and pulled by gravity, shrinking and fading out over its life. Particles live in world
// space (moving the object afterwards does not move them).
// The particles are simulated every frame on the CPU; the renderer draws them as camera-facing quads.
// Does not: loop, emit over time, or collide.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class ParticleSystem final : public Component {
    RR_COMPONENT(ParticleSystem)
public:
    void Fields(FieldVisitor& v) override;
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;       ///< seconds since emission
        float lifetime = 1.0f;  ///< seconds
        float size = 0.1f;      ///< world units, at emission
    };

    std::int32_t burstCount = 12;
    float lifetime = 0.6f;          ///< seconds
    float startSpeed = 3.0f;        ///< world units per second
    float startSize = 0.15f;        ///< world units
    float coneAngle = 60.0f;        ///< degrees around the object's up axis
    float gravity = -6.0f;          ///< world units per second squared, along world y
    float drag = 1.5f;              ///< fraction of speed lost per second
    glm::vec4 startColor{1.0f};     ///< linear, each 0 to 1; alpha fades to 0 over a life
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};

    /// Emits a burst (the particles already alive go on).
    void Play();
    void Stop();  ///< removes every particle
    bool isPlaying() const { return !particles_.empty(); }
    /// Bursts emitted since creation.
    std::uint32_t playCount() const { return playCount_; }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Moves the particles on by `seconds` and drops the dead ones.
    void Simulate(float seconds);

protected:
    void Update() override;

private:
    std::vector<Particle> particles_;  // capacity kept, so a steady stream of bursts allocates nothing
    std::uint32_t playCount_ = 0;
    std::uint32_t seed_ = 0x9E3779B9u;  // per system, so runs are repeatable
};

}  // namespace engine
