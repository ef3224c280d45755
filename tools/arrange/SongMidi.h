#pragma once
// A song's MIDI file: a conductor track (title, melody source, time and key signature, the one
// tempo, a marker at each section), one track per part (name, program, volume, pan, reverb and
// chorus sends, its notes on its own channel; drums on channel index 9) and the "Chart" track on
// channel index 15 carrying every difficulty's chart in its band of keys. The chart channel's
// volume is set to 0, so an ordinary MIDI player stays quiet on it; our renderer skips it.

#include "tools/arrange/Arrangement.h"
#include "tools/arrange/ChartBuilder.h"
#include "tools/arrange/Performance.h"

#include <cstdint>
#include <vector>

namespace rr::arrange {

inline constexpr int kChartChannel = 15;
inline constexpr char kChartTrackName[] = "Chart";

struct SongMidiOptions {
    /// Only the conductor and the chart tracks: the file the game's content reader takes, which
    /// counts every note it finds outside the chart bands as an Easy note.
    bool chartOnly = false;
};

std::vector<std::uint8_t> BuildSongMidi(const Arrangement& song, const Performance& performance,
                                        const std::vector<Chart>& charts, const SongMidiOptions& options = {});

}  // namespace rr::arrange
