#pragma once
// One track of a binary content file, or the time-ordered merge of all of them.

#include "game/content/BinaryContentEvents.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Veltrano {

struct BinaryContentTrack {
    /// Note-on status events (0x9n), those of velocity 0 included.
    std::uint32_t notesPlayed = 0;
    /// The track's length in ticks: the sum of its delta times.
    std::uint64_t totalTime = 0;
    /// Distinct program numbers of program changes off channel 9, in first-seen order, starting with 0.
    std::vector<std::uint8_t> programs{0};
    /// The same for channel 9 (drums).
    std::vector<std::uint8_t> drumPrograms{0};
    /// The events in file order (in time order for the combined track). Shared: the combined track
    /// refers to the same events as the tracks it was made from.
    BinaryContentEvents midiEvents;
    /// Texts of the track's last name, lyric and marker meta events; empty when there is none.
    std::optional<std::string> trackName;
    std::optional<std::string> lyricText;
    std::optional<std::string> markerText;
};

}  // namespace Veltrano
