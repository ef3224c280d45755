#pragma once
// OpUtils: the game's shared random functions over one generator, made on first use with a
// time-based seed. Seed() makes a run repeatable (the app's seed setting or --seed N, and tests).
// Main thread only.

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <stdexcept>

namespace rr {

namespace detail {
/// A seed from the clocks, for generators nobody seeded.
std::uint32_t TimeBasedSeed();
}  // namespace detail

class OpUtils {
public:
    /// Restarts the shared generator from `seed`.
    static void Seed(std::uint32_t seed);

    /// Uniform in [0, 1); never 1.
    static float RandFloat();
    /// Uniform in [0, excludedMaxValue); 0 when excludedMaxValue <= 0 (an empty range has no value).
    static int RandInt(int excludedMaxValue);
    /// (RandFloat, RandFloat, RandFloat), drawn in that order.
    static glm::vec3 GetRandomVector();
    /// list[RandInt(size)]; throws std::out_of_range for an empty list.
    template <class List>
    static decltype(auto) GetRandomElement(List& list);

    /// Maps one 32-bit draw onto [0, 1): the top 24 bits over 2^24, exact in a float.
    static float ToUnitFloat(std::uint32_t bits) { return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f); }

private:
    static std::mt19937& _random();
};

template <class List>
decltype(auto) OpUtils::GetRandomElement(List& list) {
    const std::size_t count = std::size(list);
    if (count == 0) throw std::out_of_range("OpUtils::GetRandomElement: the list is empty");
    return list[static_cast<std::size_t>(RandInt(static_cast<int>(count)))];
}

}  // namespace rr
