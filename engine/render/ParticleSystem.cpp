/*
 * Emits bursts of particles and moves them until they expire. Play() appends a burst to the shared
 * vector, and Update() passes the frame time to Simulate(), which ages, moves and then erases.
 * Random values are drawn from seed_ alone, so the order of the draws in Play() is part of what
 * makes runs repeatable.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/QualitySettings.h"

#include "engine/core/Fields.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// xorshift32: cheap, repeatable, and private to each system.
float NextUnit(std::uint32_t& state) {
    // The state must not be zero: shifts and xors would keep it there.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // 24 bits fit a float exactly, so the result stays below 1; converting all 32 could round up
    // to 1.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

void ParticleSystem::Play() {
    ++playCount_;
    const Transform& t = transform();
    const glm::vec3 origin = t.position();
    const glm::vec3 up = t.up();
    const glm::vec3 right = t.right();
    const glm::vec3 forward = t.forward();
    const float cone = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    const std::int32_t count = QualitySettings::current().ParticleCount(burstCount);
    for (std::int32_t i = 0; i < count; ++i) {
        // The square root spreads directions more evenly, as a uniform angle would crowd them
        // around the axis. A draw of 0.25 gives half the cone angle.
        const float polar = cone * std::sqrt(NextUnit(seed_));
        const float azimuth = glm::two_pi<float>() * NextUnit(seed_);
        const glm::vec3 dir = up * std::cos(polar) +
                              (right * std::cos(azimuth) + forward * std::sin(azimuth)) * std::sin(polar);
        Particle p;
        p.position = origin;
        // Speed varies from 60% to 100% of startSpeed: 3 gives 1.8 to 3.
        p.velocity = dir * startSpeed * (0.6f + 0.4f * NextUnit(seed_));
        p.lifetime = lifetime * (0.75f + 0.25f * NextUnit(seed_));
        p.size = startSize;
        particles_.push_back(p);
    }
}

void ParticleSystem::Stop() { particles_.clear(); }

void ParticleSystem::Simulate(float seconds) {
    if (particles_.empty() || seconds <= 0.0f) return;
    // The floor at zero stops a long step from reversing the motion: drag 1.5 over one second
    // would otherwise give -0.5.
    const float keep = std::max(0.0f, 1.0f - drag * seconds);
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity.y += gravity * seconds;
        p.velocity *= keep;
        p.position += p.velocity * seconds;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Fields(FieldVisitor& v) {
    v.Range("burstCount", burstCount, 0, 1000);
    v.Range("lifetime", lifetime, 0.01f, 60.0f);
    v.Range("startSpeed", startSpeed, 0.0f, 1000.0f);
    v.Range("startSize", startSize, 0.0f, 100.0f);
    v.Range("coneAngle", coneAngle, 0.0f, 180.0f);
    v.Range("gravity", gravity, -1000.0f, 1000.0f);
    v.Range("drag", drag, 0.0f, 100.0f);
    v.Color("startColor", startColor);
    v.Color("endColor", endColor);
}

}  // namespace engine
