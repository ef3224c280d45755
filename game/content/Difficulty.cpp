/*
 * Converts difficulties to names and back through one table indexed by the enumerator's value, so
 * the table must keep the enum's order.
 */
#include "game/content/Difficulty.h"

#include <array>

namespace Veltrano::Data {

namespace {
constexpr std::array<std::string_view, 6> kNames = {"SuperEasy", "Easy", "Normal", "Advanced", "SuperHard",
                                                    "NUM_TYPE"};
}

std::string_view DifficultyName(Difficulty difficulty) {
    const auto index = static_cast<std::size_t>(difficulty);
    // A negative value becomes a huge index in the cast and also yields "Unknown".
    return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

std::optional<Difficulty> ParseDifficulty(std::string_view name) {
    for (std::size_t i = 0; i + 1 < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Difficulty>(i);
    return std::nullopt;
}

}  // namespace Veltrano::Data
