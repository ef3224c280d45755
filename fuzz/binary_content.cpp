// Any bytes given to the content reader either read or raise BinaryContentError. What reads must
// combine into one time-ordered track of all the events and give notes with sane values, or, when
// its tempo is 0, an error instead of notes.

#include "engine/core/Log.h"
#include "game/content/BinaryContentError.h"
#include "game/content/BinaryContentFile.h"
#include "game/content/ContentNoteGenerator.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <variant>

namespace {

void CheckCombined(Veltrano::BinaryContentFile& file) {
    std::size_t events = 0;
    for (const auto& track : file.tracks) events += track.midiEvents.size();
    const Veltrano::BinaryContentTrack& combined = file.CombinedTrack();
    if (combined.midiEvents.size() != events) std::abort();
    std::uint64_t tick = 0;
    for (const Veltrano::BinaryContentEvent& event : combined.midiEvents) {
        tick += event.sampleTime;  // the gaps of the combined order add up to each event's tick
        if (event.deltaTimeFromStart != tick) std::abort();
        (void)combined.midiEvents.Parameters(event);  // every event's slots can be worked out
    }
    if (combined.totalTime != tick) std::abort();
}

void CheckNotes(std::span<const std::uint8_t> bytes, Veltrano::Data::Difficulty difficulty, std::uint32_t tempo) {
    bool completed = false;
    bool refused = false;
    Veltrano::ContentNoteGenerator().GenerateNotes(
        bytes, difficulty, {},
        [&](const Veltrano::ContentNoteGenerator::NoteList& notes) {
            completed = true;
            for (std::size_t i = 0; i < notes.size(); ++i) {
                const auto& n = notes[i];
                if (n.nodeID < 0 || n.nodeID > 127 || n.stringIndex != n.nodeID % 12 ||
                    n.noteOrder != static_cast<int>(i) || !std::isfinite(n.timeAppear) || n.timeAppear < 0 ||
                    !std::isfinite(n.duration) || n.duration < 0 ||
                    (n.type == Veltrano::Data::NoteDataType::Multi) != (n.duration > 0) ||
                    Veltrano::ContentNoteGenerator::GetSuitableDifficulty(n.nodeID) != difficulty)
                    std::abort();
            }
        },
        [&](std::string_view) { refused = true; });
    // A file that reads either gives its notes or, with a tempo of 0 that cannot time them, an error.
    if (completed == refused || refused != (tempo == 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetConsoleEnabled(false);  // the empty input's warning, once per run, is noise
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::span<const std::uint8_t> bytes(data, size);
    std::uint32_t tempo = 500000;  // the file's first tempo (tracks in order), as notes are timed by
    try {
        Veltrano::BinaryContentFile file(bytes);
        const auto tempos = file.getAllMidiEventsofType(Veltrano::MidiChannelEvent::None, Veltrano::MidiMetaEvent::Tempo, false);
        if (!tempos.empty()) tempo = std::get<std::uint32_t>(tempos.Parameters(tempos.front())[0]);
        CheckCombined(file);
    } catch (const Veltrano::BinaryContentError&) {
        return 0;
    }
    // Easy collects every key outside the bands too; the last byte picks one more difficulty.
    CheckNotes(bytes, Veltrano::Data::Difficulty::Easy, tempo);
    CheckNotes(bytes, static_cast<Veltrano::Data::Difficulty>(data[size - 1] % 5), tempo);
    return 0;
}
