#include "game/content/ContentNoteGenerator.h"

#include "game/content/BinaryContentFile.h"
#include "engine/core/Log.h"

#include <variant>

namespace Veltrano {

Data::Difficulty ContentNoteGenerator::GetSuitableDifficulty(std::int32_t note) {
    for (std::size_t i = 0; i < lowestNotes.size(); ++i)
        if (lowestNotes[i] <= note && note <= highestNotes[i]) return static_cast<Data::Difficulty>(i);
    return Data::Difficulty::Easy;
}

void ContentNoteGenerator::GenerateNotes(std::span<const std::uint8_t> source, Data::Difficulty difficulty,
                                         const ProgressCallback& OnProgress, const CompleteCallback& OnComplete,
                                         const ErrorCallback& OnError) {
    if (source.empty()) {
        engine::Log::Warning("Trying to parse note data from empty MIDI content, stopping progress...");
        if (OnError) OnError("MIDI file is empty");
        return;
    }
    BinaryContentFile file(source);

    // The file's tempo is its first tempo event's (tracks in order), for the whole song: charts are
    // authored at one tempo, and later changes are not followed. Seconds per tick in floats, in
    // this order; the header's time-format bit is not consulted.
    const auto tempos = file.getAllMidiEventsofType(MidiChannelEvent::None, MidiMetaEvent::Tempo, false);
    if (!tempos.empty())
        file.MicroSecondsPerQuarterNote(std::get<std::uint32_t>(tempos.Parameters(tempos.front())[0]));
    // A tempo of 0 would put every note at time 0: not a chart that can be played. (The reader
    // already refuses a division of 0 ticks.)
    if (file.MPQN == 0) {
        constexpr const char* kUntimed = "The MIDI content cannot be timed: its tempo is 0 microseconds per quarter note";
        engine::Log::Warning(kUntimed);
        if (OnError) OnError(kUntimed);
        return;
    }
    const float spt = static_cast<float>(file.MPQN) / 1000000.0f /
                      static_cast<float>(file.MidiHeader().deltaTicksPerQuarterNote);

    // Pending note-ons per key, most recent last.
    std::array<std::vector<const BinaryContentEvent*>, 128> pending;
    NoteList notes;
    for (const BinaryContentEvent& event : file.CombinedTrack().midiEvents) {
        if (!event.isChannelEvent()) continue;
        const std::uint8_t key = event.parameter1;
        if (key >= pending.size()) continue;  // the reader allows data bytes below 0x80 only
        if (event.midiChannelEvent == MidiChannelEvent::Note_On) {
            pending[key].push_back(&event);
            continue;
        }
        if (event.midiChannelEvent != MidiChannelEvent::Note_Off || pending[key].empty()) continue;
        const BinaryContentEvent* on = pending[key].back();
        pending[key].pop_back();
        if (GetSuitableDifficulty(key) != difficulty) continue;

        const std::uint64_t start = on->deltaTimeFromStart;
        const std::uint64_t ticks = event.deltaTimeFromStart - start;
        Data::NoteData note;
        note.timeAppear = spt * static_cast<float>(start);
        note.nodeID = key;
        note.duration = ticks > kHeldNoteTicks ? spt * static_cast<float>(ticks) : 0.0f;
        note.type = note.duration > 0.0f ? Data::NoteDataType::Multi : Data::NoteDataType::Single;
        note.stringIndex = key % 12;
        note.noteOrder = static_cast<std::int32_t>(notes.size());
        notes.push_back(note);
    }

    if (OnProgress) OnProgress(1.0f, notes);
    if (OnComplete) OnComplete(notes);
}

}  // namespace Veltrano
