#pragma once
// LevelGenerator: a content chart in, the notes of a playable level out.
//
// - Note times are the chart's strike times, in time order; notes too close to tell apart merge.
// - Lanes become platform x, laneSpacing apart around the track's centre line.
// - Held notes, and notes too close or too far apart for a jump, link into one platform.
// - A sideways move between platforms is cut to what the runner can steer in the jump's time.
// - Platform kinds, moving platforms and walls are chosen from the music and a seeded random
//   generator: the same chart, options and seed always give the same level.
// Every level is checked against the limits before it is returned (CheckLevel).
//
// Does not: write files (SongTextWriter), read content files.

#include "game/content/NoteData.h"
#include "game/song/NoteData.h"
#include "tools/level/ChartBeats.h"
#include "tools/level/LevelLimits.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace rr::level {

struct LevelOptions {
    std::uint64_t seed = 0;
    /// A difficulty's name ("SuperEasy" … "SuperHard"): its lane count and its mix of kinds.
    std::string difficulty = "Easy";
    LevelLimits limits;
};

/// What a level is made of, for people tuning the generator.
struct LevelStats {
    std::size_t chartNotes = 0;        ///< notes in the chart
    std::size_t notes = 0;             ///< notes in the level
    std::size_t merged = 0;            ///< chart notes merged into the note before them
    std::size_t dropped = 0;           ///< taps left out to end a dense run (see LevelStyle::maxRunSeconds)
    std::size_t lanesClamped = 0;      ///< chart lanes beyond the difficulty's lanes
    std::size_t laneMovesClamped = 0;  ///< platforms brought closer to the one before
    std::size_t notesPulledIn = 0;     ///< notes of a linked run brought nearer their platform's line
    std::size_t platforms = 0;
    std::size_t links = 0;  ///< notes whose platform runs on to the next note
    std::size_t walls = 0;
    std::map<std::string, std::size_t> platformKinds;  ///< platforms per template name
};

struct GeneratedLevel {
    std::vector<NoteData> notes;  ///< ids 0 to n − 1; links set (use NoteList to follow them)
    LevelStats stats;
};

/// Throws LevelGeneratorError for a chart it cannot use, an unknown difficulty, or limits that
/// leave no level for the chart.
GeneratedLevel GenerateLevel(std::span<const Veltrano::Data::NoteData> chart, const LevelOptions& options);

nlohmann::ordered_json StatsToJson(const LevelStats& stats);

}  // namespace rr::level
