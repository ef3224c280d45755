#pragma once
// ContentNoteGenerator: the notes of one difficulty from a plain (decrypted) content file.
//
// - Each difficulty owns a band of MIDI keys (lowestNotes..highestNotes); keys outside every band
//   count as Easy.
// - Note-ons and note-offs of a key pair up last-in first-out, whatever their channel or track;
//   a note is appended when its note-off is met, so the list is in release order.
// - Ticks become seconds at the file's first tempo (500000 us per quarter note without one), for
//   the whole song; later tempo changes are not followed, and the division is always read as
//   ticks per quarter note.
// - A note held more than 86 ticks is a held note (Multi) with its duration; shorter ones are
//   Single with duration 0.
// Runs to completion on the calling thread; any callback may be empty. A file that is not MIDI
// raises BinaryContentError to the caller; empty content goes to OnError.

#include "game/content/Difficulty.h"
#include "game/content/NoteData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace Veltrano {

class ContentNoteGenerator {
public:
    using NoteList = std::vector<Data::NoteData>;
    /// progress from 0 to 1 and the notes so far.
    using ProgressCallback = std::function<void(float progress, const NoteList& notes)>;
    using CompleteCallback = std::function<void(const NoteList& notes)>;
    using ErrorCallback = std::function<void(std::string_view message)>;

    /// Key bands per difficulty, indexed by its value; both ends belong to the band.
    static constexpr std::array<std::int32_t, 5> lowestNotes = {60, 72, 84, 96, 120};
    static constexpr std::array<std::int32_t, 5> highestNotes = {64, 76, 88, 102, 124};
    /// A note held longer than this many ticks gets a duration.
    static constexpr std::uint64_t kHeldNoteTicks = 86;

    /// Reads `source` and reports its notes of `difficulty`: OnProgress(1, notes), then OnComplete.
    void GenerateNotes(std::span<const std::uint8_t> source, Data::Difficulty difficulty,
                       const ProgressCallback& OnProgress, const CompleteCallback& OnComplete,
                       const ErrorCallback& OnError);

    /// The first difficulty whose band holds `note`; Easy for a key in no band.
    static Data::Difficulty GetSuitableDifficulty(std::int32_t note);
};

}  // namespace Veltrano
