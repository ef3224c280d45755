#include "tools/level/ChartBeats.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace rr::level {
namespace {

[[noreturn]] void Fail(std::size_t index, const Veltrano::Data::NoteData& note, const std::string& what) {
    throw LevelGeneratorError("chart note " + std::to_string(index) + " (noteOrder " + std::to_string(note.noteOrder) +
                              "): " + what);
}

}  // namespace

std::vector<ChartBeat> PrepareBeats(std::span<const Veltrano::Data::NoteData> chart, int laneCount, float minSpacing,
                                    ChartCleanup& cleanup) {
    if (chart.empty()) throw LevelGeneratorError("the chart has no notes; a level needs at least one");
    std::vector<ChartBeat> beats;
    beats.reserve(chart.size());
    for (std::size_t i = 0; i < chart.size(); ++i) {
        const auto& note = chart[i];
        if (!std::isfinite(note.timeAppear) || note.timeAppear < 0.0f)
            Fail(i, note, "timeAppear must be a finite time from 0 s on");
        if (!std::isfinite(note.duration) || note.duration < 0.0f)
            Fail(i, note, "duration must be finite and not negative");
        if (note.stringIndex < 0) Fail(i, note, "stringIndex (the lane) must not be negative");
        ChartBeat beat;
        beat.time = note.timeAppear;
        beat.end = note.timeAppear + note.duration;
        beat.held = note.duration > 0.0f || note.type == Veltrano::Data::NoteDataType::Multi;
        beat.lane = note.stringIndex;
        if (beat.lane >= laneCount) {
            // Keys outside the difficulty's band land on lanes the track does not have.
            beat.lane = laneCount - 1;
            ++cleanup.lanesClamped;
        }
        beats.push_back(beat);
    }
    // The library lists notes by release time; the level needs them by strike time. Ties go by
    // lane, so the result does not depend on the release order of a chord.
    std::stable_sort(beats.begin(), beats.end(), [](const ChartBeat& a, const ChartBeat& b) {
        return a.time != b.time ? a.time < b.time : a.lane < b.lane;
    });

    std::vector<ChartBeat> kept;
    kept.reserve(beats.size());
    for (const ChartBeat& beat : beats) {
        if (!kept.empty() && beat.time - kept.back().time < minSpacing) {
            // Too close to tell apart: one beat on the first note's lane, held as long as any.
            ChartBeat& into = kept.back();
            into.end = std::max(into.end, beat.end);
            into.held = into.held || beat.held;
            ++cleanup.merged;
            continue;
        }
        kept.push_back(beat);
    }
    return kept;
}

}  // namespace rr::level
