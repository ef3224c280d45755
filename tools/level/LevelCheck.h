#pragma once
// LevelCheck: does a level keep every limit? Lists each note that breaks one, with the rule's name
// and a sentence a level author can act on. The generator runs it on every level it makes; `rr-tool
// level check` runs it on a song text.
//
// What a player must be able to do is judged on the safe line: the runner follows each platform's
// centre line and steers from one platform to the next during the jump between them.

#include "game/song/NoteData.h"
#include "tools/level/LevelLimits.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace rr::level {

/// One broken limit. Rules: "empty", "number", "time-order", "note-spacing", "jump-too-short",
/// "jump-too-high", "steer", "track-bounds", "note-offset", "moving", "wall", "twist", "height",
/// "zones", "names", "platform-type", "anim-speed".
struct LimitBreak {
    std::size_t note = 0;  ///< index of the note in the level
    std::string rule;
    std::string message;
};

struct LevelReport {
    std::size_t noteCount = 0;
    std::size_t platformCount = 0;
    std::vector<LimitBreak> breaks;  ///< in note order, then in the order the rules are tested

    bool ok() const { return breaks.empty(); }
};

LevelReport CheckLevel(std::span<const NoteData> notes, const LevelLimits& limits);

/// {"ok", "noteCount", "platformCount", "breaks": [{"note", "rule", "message"}]}
nlohmann::ordered_json ReportToJson(const LevelReport& report);

}  // namespace rr::level
