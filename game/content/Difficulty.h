#pragma once
// The content library's difficulty levels. Each one owns a band of MIDI keys in a content file
// (see ContentNoteGenerator), so one file carries the charts of every difficulty.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Veltrano::Data {

enum class Difficulty : std::int32_t {
    SuperEasy = 0,
    Easy = 1,
    Normal = 2,
    Advanced = 3,
    SuperHard = 4,
    NUM_TYPE = 5,  ///< the count, not a difficulty
};

/// The enumerator's name ("SuperEasy" … "SuperHard", "NUM_TYPE").
std::string_view DifficultyName(Difficulty difficulty);
/// The difficulty of that name (exact, case-sensitive); nothing for another text or "NUM_TYPE".
std::optional<Difficulty> ParseDifficulty(std::string_view name);

}  // namespace Veltrano::Data
