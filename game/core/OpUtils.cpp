/*
 * The random functions all draw from one generator through _random(), so each draw moves the
 * sequence for every later caller, and a seeded run repeats only if the calls come in the same
 * order.
 */
#include "game/core/OpUtils.h"

#include <chrono>
#include <optional>

namespace rr {
namespace detail {

std::uint32_t TimeBasedSeed() {
    const auto wall = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto steady = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The shift keeps equal clock readings from cancelling to 0: 5 ^ 10 is 15, while 5 ^ 5 would
    // be 0.
    const std::uint64_t mixed = wall ^ (steady << 1);
    // Folds the high half into the low one so that both affect the seed: 0x0000000500000003 gives
    // 3 ^ 5 = 6.
    return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

}  // namespace detail

namespace {
std::optional<std::mt19937>& SharedGenerator() {
    static std::optional<std::mt19937> generator;
    return generator;
}
}  // namespace

std::mt19937& OpUtils::_random() {
    auto& generator = SharedGenerator();
    if (!generator) generator.emplace(detail::TimeBasedSeed());
    return *generator;
}

void OpUtils::Seed(std::uint32_t seed) { SharedGenerator().emplace(seed); }

float OpUtils::RandFloat() { return ToUnitFloat(static_cast<std::uint32_t>(_random()())); }

int OpUtils::RandInt(int excludedMaxValue) {
    // The distribution requires min <= max, which 0 and -1 would break. Returning early also
    // leaves the generator where it was.
    if (excludedMaxValue <= 0) return 0;
    // Both bounds are inclusive, hence the -1: 6 gives 0 to 5.
    return std::uniform_int_distribution<int>(0, excludedMaxValue - 1)(_random());
}

glm::vec3 OpUtils::GetRandomVector() {
    // Separate statements: the order of evaluation of constructor arguments is unspecified.
    const float x = RandFloat();
    const float y = RandFloat();
    const float z = RandFloat();
    return {x, y, z};
}

}  // namespace rr
