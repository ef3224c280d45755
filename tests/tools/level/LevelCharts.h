#pragma once
// Content charts for the level tests: taps and holds given by time and lane, listed in release
// order as the content library lists them, and long random charts.

#include "game/content/NoteData.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace rr::level::test {

using ContentNote = Veltrano::Data::NoteData;

struct ChartNote {
    float time;
    int lane;
    float hold = 0.0f;
};

/// The notes in release order (by time + hold), numbered in that order, keys of the Easy band.
inline std::vector<ContentNote> Chart(std::vector<ChartNote> notes) {
    std::stable_sort(notes.begin(), notes.end(),
                     [](const ChartNote& a, const ChartNote& b) { return a.time + a.hold < b.time + b.hold; });
    std::vector<ContentNote> chart;
    for (const ChartNote& n : notes) {
        ContentNote c;
        c.timeAppear = n.time;
        c.duration = n.hold;
        c.stringIndex = n.lane;
        c.nodeID = 72 + n.lane;
        c.noteOrder = static_cast<std::int32_t>(chart.size());
        c.type = n.hold > 0.0f ? Veltrano::Data::NoteDataType::Multi : Veltrano::Data::NoteDataType::Single;
        chart.push_back(c);
    }
    return chart;
}

/// `count` notes with gaps from 0.02 to 2.5 s, lanes 0 to `maxLane`, one in six held.
inline std::vector<ContentNote> RandomChart(std::uint32_t seed, int count, int maxLane) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> gap(0.02f, 2.5f);
    std::uniform_int_distribution<int> lane(0, maxLane);
    std::uniform_int_distribution<int> six(0, 5);
    std::uniform_real_distribution<float> hold(0.1f, 3.0f);
    std::vector<ChartNote> notes;
    float time = 1.0f;
    for (int i = 0; i < count; ++i) {
        notes.push_back({time, lane(random), six(random) == 0 ? hold(random) : 0.0f});
        // Mostly the gaps of real music (quarters and eighths at 120 bpm), the rest anywhere.
        const int kind = six(random);
        time += kind < 2 ? 0.5f : kind < 3 ? 0.25f : gap(random);
    }
    return Chart(std::move(notes));
}

}  // namespace rr::level::test
