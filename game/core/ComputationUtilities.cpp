/*
 * Keeps one std::mt19937 in a function-local optional: random() fills it on demand, and Seed()
 * replaces it at any time, which restarts the sequence.
 */
#include "game/core/ComputationUtilities.h"

#include "game/core/OpUtils.h"

#include <optional>

namespace rr {
namespace {
std::optional<std::mt19937>& Generator() {
    static std::optional<std::mt19937> generator;
    return generator;
}
}  // namespace

std::mt19937& ComputationUtilities::random() {
    auto& generator = Generator();
    if (!generator) generator.emplace(detail::TimeBasedSeed());
    return *generator;
}

void ComputationUtilities::Seed(std::uint32_t seed) { Generator().emplace(seed); }

}  // namespace rr
