#pragma once
// The rules every chart keeps, checked on the notes of one difficulty's band as a MIDI reader
// sees them (seconds): lanes inside the band, the difficulty's minimum gap from a tap's start or
// a hold's release, no overlaps, never more than 2 s from one start to the next, holds longer
// than the content reader's 86-tick threshold and taps shorter, moves of more than 2 lanes only
// with 0.5 s to spare.

#include "tests/tools/arrange/SmfRead.h"
#include "tools/arrange/ChartBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace rr::arrange::test {

/// The notes of `track` in the band of `rules`, by start.
inline std::vector<SmfNote> BandNotes(const SmfTrack& track, const ChartRules& rules) {
    std::vector<SmfNote> band;
    for (const SmfNote& note : track.notes)
        if (note.key >= rules.lowKey && note.key < rules.lowKey + rules.lanes) band.push_back(note);
    return band;
}

/// `what` names the song in failure messages. `songEnd`: seconds of the last sound.
inline void ExpectChartRules(const std::vector<SmfNote>& notes, const ChartRules& rules, double songEnd,
                             const std::string& what) {
    constexpr int kHoldThreshold = 86;  // the content reader's ticks: longer is a hold
    constexpr double kEpsilon = 1e-6;
    const std::string name = what + " " + std::string(Veltrano::Data::DifficultyName(rules.difficulty));
    ASSERT_FALSE(notes.empty()) << name;
    EXPECT_LE(notes.front().start, kMaxChartGap + kEpsilon) << name << ": the chart starts late";
    EXPECT_LE(songEnd - notes.back().start, kMaxChartGap + kEpsilon) << name << ": the chart stops early";
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const SmfNote& n = notes[i];
        EXPECT_EQ(n.key % 12, n.key - rules.lowKey) << name << " note " << i << ": lane is not key mod 12";
        EXPECT_GT(n.endPulses, n.startPulses) << name << " note " << i;
        if (i == 0) continue;
        const SmfNote& p = notes[i - 1];
        const bool hold = p.endPulses - p.startPulses > kHoldThreshold;
        const double from = hold ? p.end : p.start;
        EXPECT_GE(n.start - from, rules.minGap - kEpsilon) << name << " note " << i << " at " << n.start << " s";
        EXPECT_GT(n.startPulses, p.endPulses) << name << " note " << i << " overlaps the one before";
        EXPECT_LE(n.start - p.start, kMaxChartGap + kEpsilon) << name << " note " << i << " at " << n.start << " s";
        if (n.start - from < kWideMoveTime - kEpsilon) {
            EXPECT_LE(std::abs(n.key - p.key), 2) << name << " note " << i << " jumps lanes at " << n.start << " s";
        }
    }
}

}  // namespace rr::arrange::test
