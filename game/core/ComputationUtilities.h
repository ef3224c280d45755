#pragma once
// ComputationUtilities: the shared small epsilon and a random generator of its own (separate from
// OpUtils's), made on first use with a time-based seed. Main thread only.

#include <cstdint>
#include <random>

namespace rr {

class ComputationUtilities {
public:
    /// Tolerance for comparing floats of game values.
    static constexpr float kEpsilon = 0.001f;

    /// The generator; made with a time-based seed unless Seed() ran first.
    static std::mt19937& random();
    /// Restarts the generator from `seed`.
    static void Seed(std::uint32_t seed);
};

}  // namespace rr
