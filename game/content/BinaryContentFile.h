#pragma once
// BinaryContentFile: a binary content file (a Standard MIDI File, already decrypted) read whole
// from memory into tracks of events.
//
// - Reads "MThd" and the "MTrk" chunks that follow it; any other chunk is an error, as is every
//   read that would pass the end of the file or of a track body, a division of 0 and data bytes
//   before a track's first status byte. Meta and system-exclusive events leave the running status
//   of channel events as it was.
// - A file may hold at most kMaxEvents events in all its tracks together; more is an error.
// - Events lie in one store per file (one array of 24-byte events, one buffer of meta data);
//   tracks and the combined track are views into it. CombinedTrack merges all tracks into one
//   time-ordered list of the tracks' own events, without copying them.
// - The store is shared: it outlives the file while a track or list refers to it, and a copy of
//   the file shares its events with the original.
// Errors: the constructor raises BinaryContentError ("Midi Failed to Load!") with the cause.
// Does not: play, write or convert ticks to seconds (ContentNoteGenerator does that).

#include "game/content/BinaryContentEvent.h"
#include "game/content/BinaryContentEventStore.h"
#include "game/content/BinaryContentEvents.h"
#include "game/content/BinaryContentHeader.h"
#include "game/content/BinaryContentHelper.h"
#include "game/content/BinaryContentTrack.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Veltrano {

class BinaryContentFile {
public:
    /// The most events a file may hold, all tracks together: far more than any song (the shipped
    /// content files hold a few thousand), and few enough that the read events stay within some
    /// 100 MB (24 bytes each, 4 more in the combined track).
    static constexpr std::size_t kMaxEvents = 4'000'000;

    /// Reads the whole file; raises BinaryContentError when it is not a readable MIDI file.
    explicit BinaryContentFile(std::span<const std::uint8_t> byteArray);

    /// Beats per minute, kept with MPQN by MicroSecondsPerQuarterNote.
    std::uint32_t BPM = 120;
    /// Microseconds per quarter note.
    std::uint32_t MPQN = 500000;
    bool sequenceReadyFormat = false;  ///< not used
    BinaryContentHeader mheader;
    /// One per track chunk, in file order.
    std::vector<BinaryContentTrack> tracks;
    /// The merged track; empty until CombineTracks or CombinedTrack makes it.
    std::optional<BinaryContentTrack> combinedTrack;

    const BinaryContentHeader& MidiHeader() const { return mheader; }
    std::uint32_t MicroSecondsPerQuarterNote() const { return MPQN; }
    /// Stores the tempo and sets BPM to 60000000 / value (integer division; 0 for 0).
    void MicroSecondsPerQuarterNote(std::uint32_t value);
    /// The merged track, made on first use.
    BinaryContentTrack& CombinedTrack();

    /// The events of one kind: from the combined track when it exists and `isRequireOriginal` is
    /// false, else from the tracks in order.
    BinaryContentEvents getAllMidiEventsofType(
        BinaryContentHelper::MidiChannelEvent eventChannelType, BinaryContentHelper::MidiMetaEvent eventMetaType,
        bool isRequireOriginal) const;

    /// The parameter slots of one of this file's events (see BinaryContentEvent).
    BinaryContentEvent::ParameterSlots Parameters(const BinaryContentEvent& event) const {
        return store_->Parameters(event);
    }

    /// Builds combinedTrack: the events of all tracks by absolute tick, lower tracks first at equal
    /// ticks; each event's sampleTime becomes the ticks since the previous event of that order.
    /// A file without tracks gives an empty track, a file of one track that track. Calling it again
    /// gives the same result.
    void CombineTracks();

    /// One variable-length quantity at data[currentIndex] (at most four bytes); `numOfBytes` gets
    /// the bytes used. Raises MidiFormatError "Invalid Var Int" for a fifth byte, and another
    /// MidiFormatError when the quantity runs past the end of `data`.
    static std::uint32_t ReadDeltaTime(std::span<const std::uint8_t> data, std::size_t currentIndex, int& numOfBytes);
    static std::uint8_t GetChannel(std::uint8_t statusbyte) { return statusbyte & 15; }

private:
    void loadStream(std::span<const std::uint8_t> data);

    std::shared_ptr<BinaryContentEventStore> store_ = std::make_shared<BinaryContentEventStore>();
};

}  // namespace Veltrano
