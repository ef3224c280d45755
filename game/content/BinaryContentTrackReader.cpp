/*
 * Decodes the body of one track into events appended to the file's shared store, and returns a
 * track that views them as an index range. Read takes a delta time and a first byte per event,
 * then passes the cursor to the channel, meta or system branch. All branches share that cursor, so
 * each must consume exactly the bytes of its event or the following ones are misread. Malformed
 * input raises MidiFormatError, and events already appended then stay in the store.
 */
#include "game/content/BinaryContentTrackReader.h"

#include "engine/io/Utf8.h"
#include "game/content/BinaryContentError.h"
#include "game/content/BinaryContentFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Veltrano {
namespace {

// The texts of outside files are kept as valid UTF-8, so they can always be printed or written as JSON.
std::string TextOf(std::span<const std::uint8_t> bytes) {
    return engine::ToWellFormedUtf8({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

using Channel = BinaryContentHelper::MidiChannelEvent;
using Meta = BinaryContentHelper::MidiMetaEvent;

constexpr std::uint8_t kDrumChannel = 9;

// Callers pass data bytes below 0x80, so a list grows to 128 entries at most and the linear search
// stays short.
void AddProgram(std::vector<std::uint8_t>& programs, std::uint8_t program) {
    if (std::find(programs.begin(), programs.end(), program) == programs.end()) programs.push_back(program);
}

// The reading position in one track body; every read is bounds-checked.
class BodyCursor {
public:
    BodyCursor(std::span<const std::uint8_t> body, int track) : body_(body), track_(track) {}

    bool AtEnd() const { return pos_ >= body_.size(); }
    std::size_t Position() const { return pos_; }

    std::uint8_t Byte() {
        if (pos_ >= body_.size()) Truncated();
        return body_[pos_++];
    }

    // A data byte of a channel event: the high bit must be clear.
    std::uint8_t DataByte() {
        const std::uint8_t b = Byte();
        // Byte has already moved past the offending byte, which is why the message reports pos_ -
        // 1.
        if (b & 0x80)
            throw MidiFormatError(fmt::format(
                "Track {}: byte 0x{:02X} at {} is a status byte where a data byte belongs", track_, b, pos_ - 1));
        return b;
    }

    std::uint32_t VarInt() {
        // A byte below 0x80 is a complete quantity. Longer ones go through Decode: 81 48 is 1 *
        // 128 + 72 = 200.
        if (pos_ < body_.size() && body_[pos_] < 0x80) return body_[pos_++];  // most deltas take one byte
        std::uint32_t value = 0;
        int used = 0;
        switch (BinaryContentTrackReader::Decode(body_, pos_, value, used)) {
            case BinaryContentTrackReader::VarInt::Ok: break;
            case BinaryContentTrackReader::VarInt::Invalid: throw MidiFormatError("Invalid Var Int");
            case BinaryContentTrackReader::VarInt::Truncated: Truncated();
        }
        // The position moves only after a successful decode.
        pos_ += static_cast<std::size_t>(used);
        return value;
    }

    std::span<const std::uint8_t> Take(std::uint32_t length) {
        // Comparing with the bytes left, instead of adding length to pos_, cannot overflow. It
        // relies on pos_ never being beyond the body size. A length of 0 at the very end is valid
        // and gives an empty span.
        if (length > body_.size() - pos_) Truncated();
        const auto data = body_.subspan(pos_, length);
        pos_ += length;
        return data;
    }

    // Skips up to and including the next F7 byte.
    void SkipPastEndOfExclusive(std::uint8_t status) {
        const auto rest = body_.subspan(pos_);
        const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0xF7});
        if (end == rest.end())
            throw MidiFormatError(fmt::format("Track {}: system message 0x{:02X} at {} has no closing F7 byte", track_,
                                              status, pos_ - 1));
        // The extra 1 steps over the F7 itself: with 01 02 F7 ahead, the position moves by 3.
        pos_ += static_cast<std::size_t>(end - rest.begin()) + 1;
    }

    // Does not return, so callers need no exit path of their own after calling it.
    [[noreturn]] void Truncated() const {
        throw MidiFormatError(
            fmt::format("Track {} ends inside an event (track body of {} bytes)", track_, body_.size()));
    }

private:
    std::span<const std::uint8_t> body_;
    std::size_t pos_ = 0;
    int track_;
};

// The caller has already consumed `first`, either after a fresh status byte or as the byte that
// revealed running status. Only the second data byte is read here, and only for the kinds that
// have one; program change and channel aftertouch end with `first`.
void ReadChannelEvent(BodyCursor& in, std::uint8_t status, std::uint8_t first, BinaryContentEvent& e,
                      BinaryContentTrack& track) {
    const auto channel = static_cast<std::uint8_t>(status & 0x0F);
    e.channel = channel;
    e.parameter1 = first;
    switch (status >> 4) {
        case 0x8:
            e.parameter2 = in.DataByte();
            e.midiChannelEvent = Channel::Note_Off;
            break;
        case 0x9:
            e.parameter2 = in.DataByte();
            ++track.notesPlayed;
            // A note-on with velocity 0 means note off. Bytes 90 3C 00 count towards notesPlayed
            // but are stored as Note_Off on channel 0.
            e.midiChannelEvent = e.parameter2 == 0 ? Channel::Note_Off : Channel::Note_On;
            break;
        case 0xA:
            e.parameter2 = in.DataByte();
            e.midiChannelEvent = Channel::Note_Aftertouch;
            break;
        case 0xB:
            e.parameter2 = in.DataByte();
            e.midiChannelEvent = Channel::Controller;
            break;
        case 0xC:
            e.midiChannelEvent = Channel::Program_Change;
            AddProgram(channel == kDrumChannel ? track.drumPrograms : track.programs, e.parameter1);
            break;
        case 0xD: e.midiChannelEvent = Channel::Channel_Aftertouch; break;
        // The caller passes status bytes from 0x80 to 0xEF only, so 0xE is the one value left.
        default:  // 0xE: pitch bend
            e.parameter2 = in.DataByte();
            e.midiChannelEvent = Channel::Pitch_Bend;
            break;
    }
}

// Reads a meta event into `e` and `track`; `keep` gets the data the store keeps for it (a text
// made well-formed, or the bytes as read), and the result tells whether there is any.
bool ReadMetaEvent(BodyCursor& in, int trackIndex, BinaryContentEvent& e, BinaryContentTrack& track,
                   std::string& text, std::span<const std::uint8_t>& keep) {
    const std::uint8_t type = in.Byte();
    const std::uint32_t length = in.VarInt();
    // The data is taken before the type is looked at, so types that keep nothing are still skipped
    // whole.
    const std::span<const std::uint8_t> data = in.Take(length);
    const auto lengthByte = static_cast<std::uint8_t>(length);
    // `keep` will point into `text`, which belongs to the caller. The bytes must reach the store
    // before the next text event overwrites the string.
    const auto keepText = [&] {
        text = TextOf(data);
        keep = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        return true;
    };
    switch (type) {
        case 0x00: e.midiMetaEvent = Meta::Sequence_Number; return false;
        case 0x01:
        case 0x02:
        case 0x03:
            e.midiMetaEvent = type == 0x01 ? Meta::Text_Event : type == 0x02 ? Meta::Copyright_Notice
                                                                             : Meta::Sequence_Or_Track_Name;
            e.parameter1 = lengthByte;
            keepText();
            if (type == 0x03) track.trackName = text;
            return true;
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x07: {
            static constexpr Meta kinds[] = {Meta::Instrument_Name, Meta::Lyric_Text, Meta::Marker_Text,
                                             Meta::Cue_Point};
            // The table follows the type numbers: type 0x06 gives index 2, Marker_Text.
            e.midiMetaEvent = kinds[type - 0x04];
            keepText();
            if (type == 0x05) track.lyricText = text;
            if (type == 0x06) track.markerText = text;
            return true;
        }
        case 0x20:
            e.midiMetaEvent = Meta::Midi_Channel_Prefix_Assignment;
            // This is the data length; the assigned channel is the first byte of the kept data.
            e.parameter1 = lengthByte;
            break;
        // Does not stop the reading: Read goes on until the body is used up.
        case 0x2F: e.midiMetaEvent = Meta::End_of_Track; return false;
        case 0x51:
            // Three bytes by the standard; fewer cannot give a tempo, so the file is refused rather
            // than read with a made-up one.
            if (data.size() < 3)
                throw MidiFormatError(
                    fmt::format("Track {}: tempo event with {} data bytes (3 needed)", trackIndex, data.size()));
            e.midiMetaEvent = Meta::Tempo;
            break;
        case 0x54: e.midiMetaEvent = Meta::Smpte_Offset; break;
        case 0x58: e.midiMetaEvent = Meta::Time_Signature; break;
        case 0x59: e.midiMetaEvent = Meta::Key_Signature; break;
        case 0x7F: e.midiMetaEvent = Meta::Sequencer_Specific_Event; break;
        default: return false;  // other types are skipped and stay None
    }
    // Refers to the track body itself, without a copy. Empty data also returns true and gets a
    // record of size 0, which DataOf reports as empty.
    keep = data;
    return true;
}

}  // namespace

BinaryContentTrack BinaryContentTrackReader::Read(std::span<const std::uint8_t> body, int trackIndex,
                                                  std::size_t maxEvents,
                                                  const std::shared_ptr<BinaryContentEventStore>& store) {
    BinaryContentTrack track;
    auto& events = store->events;
    // Earlier tracks may already have filled the store, so this track's range starts here.
    const std::size_t first = events.size();
    BodyCursor in(body, trackIndex);
    std::uint8_t runningStatus = 0;  // last channel status byte, channel included; 0 before the first
    std::uint64_t now = 0;
    std::string text;  // the last meta text, while the store takes a copy

    while (!in.AtEnd()) {
        // Tested before an event is read, so a track of exactly maxEvents events passes and the
        // next one raises the error.
        if (events.size() - first == maxEvents)
            throw MidiFormatError(fmt::format("Track {}: more events than a file may hold ({} in all its tracks)",
                                              trackIndex, BinaryContentFile::kMaxEvents));
        const std::uint32_t delta = in.VarInt();
        // The sum is 64 bits wide because many large deltas can exceed 32 bits.
        now += delta;
        BinaryContentEvent e;
        // Starts out equal to the delta; combining several tracks later rewrites sampleTime and
        // leaves deltaTime as read.
        e.sampleTime = delta;
        e.deltaTime = delta;
        e.deltaTimeFromStart = now;

        const std::uint8_t b = in.Byte();
        bool hasData = false;
        std::span<const std::uint8_t> data;
        // After 90 3C 40, the bytes 00 3C 00 are delta 0, then note 3C with velocity 0 under the
        // remembered status 90.
        if (b < 0x80) {
            // Running status: the byte is the first data byte of another event of the last status.
            if (runningStatus == 0)
                throw MidiFormatError(fmt::format("Track {}: data byte 0x{:02X} at {} comes before any status byte",
                                                  trackIndex, b, in.Position() - 1));
            ReadChannelEvent(in, runningStatus, b, e, track);
        } else if (b < 0xF0) {
            // Only channel statuses are remembered. They are all at least 0x80, so 0 can stand for
            // none yet.
            runningStatus = b;
            ReadChannelEvent(in, b, in.DataByte(), e, track);
        } else if (b == 0xFF) {
            hasData = ReadMetaEvent(in, trackIndex, e, track, text, data);
        } else if (b == 0xF0 || b == 0xF7) {
            in.Take(in.VarInt());  // system exclusive: skipped
        } else {
            // These messages carry no length, so their end has to be searched for.
            in.SkipPastEndOfExclusive(b);
        }
        // Skipped messages are stored too, which keeps their delta times in the event list. The
        // push comes before AddData because the data is filed under the new event's index, and
        // those indices rise as AddData requires.
        events.push_back(e);
        if (hasData) store->AddData(events.size() - 1, data);
    }
    track.totalTime = now;
    // The view holds a start index and a count, so later growth of the store does not disturb it.
    // An empty body gives an empty range.
    track.midiEvents = BinaryContentEvents(store, first, events.size() - first);
    return track;
}

}  // namespace Veltrano
