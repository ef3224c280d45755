#include "game/content/BinaryContentTrackReader.h"

#include "engine/io/Utf8.h"
#include "game/content/BinaryContentError.h"
#include "game/content/BinaryContentFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <utility>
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
        if (b & 0x80)
            throw MidiFormatError(fmt::format(
                "Track {}: byte 0x{:02X} at {} is a status byte where a data byte belongs", track_, b, pos_ - 1));
        return b;
    }

    std::uint32_t VarInt() {
        std::uint32_t value = 0;
        int used = 0;
        switch (BinaryContentTrackReader::Decode(body_, pos_, value, used)) {
            case BinaryContentTrackReader::VarInt::Ok: break;
            case BinaryContentTrackReader::VarInt::Invalid: throw MidiFormatError("Invalid Var Int");
            case BinaryContentTrackReader::VarInt::Truncated: Truncated();
        }
        pos_ += static_cast<std::size_t>(used);
        return value;
    }

    std::span<const std::uint8_t> Take(std::uint32_t length) {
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
        pos_ += static_cast<std::size_t>(end - rest.begin()) + 1;
    }

    [[noreturn]] void Truncated() const {
        throw MidiFormatError(
            fmt::format("Track {} ends inside an event (track body of {} bytes)", track_, body_.size()));
    }

private:
    std::span<const std::uint8_t> body_;
    std::size_t pos_ = 0;
    int track_;
};

void ReadChannelEvent(BodyCursor& in, std::uint8_t status, std::uint8_t first, BinaryContentEvent& e,
                      BinaryContentTrack& track) {
    const auto channel = static_cast<std::uint8_t>(status & 0x0F);
    e.channel = channel;
    e.parameter1 = first;
    e.Parameters[0] = channel;
    switch (status >> 4) {
        case 0x8:
        case 0x9:
            e.parameter2 = in.DataByte();
            e.Parameters[1] = e.parameter1;
            e.Parameters[2] = e.parameter2;
            if ((status >> 4) == 0x9) {
                ++track.notesPlayed;
                e.midiChannelEvent = e.parameter2 == 0 ? Channel::Note_Off : Channel::Note_On;
            } else {
                e.midiChannelEvent = Channel::Note_Off;
            }
            break;
        case 0xA:
            e.parameter2 = in.DataByte();
            e.midiChannelEvent = Channel::Note_Aftertouch;
            break;
        case 0xB:
            e.parameter2 = in.DataByte();
            e.Parameters[1] = e.parameter1;
            e.Parameters[2] = e.parameter2;
            e.midiChannelEvent = Channel::Controller;
            break;
        case 0xC:
            e.Parameters[1] = e.parameter1;
            e.midiChannelEvent = Channel::Program_Change;
            AddProgram(channel == kDrumChannel ? track.drumPrograms : track.programs, e.parameter1);
            break;
        case 0xD:
            e.midiChannelEvent = Channel::Channel_Aftertouch;
            break;
        default:  // 0xE: 14-bit bend, centre 8192
            e.parameter2 = in.DataByte();
            e.Parameters[1] = (static_cast<double>(e.parameter2) * 128.0 + e.parameter1 - 8192.0) / 8192.0;
            e.midiChannelEvent = Channel::Pitch_Bend;
            break;
    }
}

void ReadMetaEvent(BodyCursor& in, int trackIndex, BinaryContentEvent& e, BinaryContentTrack& track) {
    const std::uint8_t type = in.Byte();
    const std::uint32_t length = in.VarInt();
    const std::span<const std::uint8_t> data = in.Take(length);
    const auto lengthByte = static_cast<std::uint8_t>(length);
    switch (type) {
        case 0x00: e.midiMetaEvent = Meta::Sequence_Number; break;
        case 0x01:
        case 0x02:
        case 0x03:
            e.midiMetaEvent = type == 0x01 ? Meta::Text_Event : type == 0x02 ? Meta::Copyright_Notice
                                                                             : Meta::Sequence_Or_Track_Name;
            e.parameter1 = lengthByte;
            e.Parameters[0] = lengthByte;
            e.Parameters[1] = TextOf(data);
            if (type == 0x03) track.trackName = *std::get<BinaryContentEvent::Text>(e.Parameters[1]);
            break;
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x07: {
            static constexpr Meta kinds[] = {Meta::Instrument_Name, Meta::Lyric_Text, Meta::Marker_Text,
                                             Meta::Cue_Point};
            e.midiMetaEvent = kinds[type - 0x04];
            e.Parameters[0] = TextOf(data);
            if (type == 0x05) track.lyricText = *std::get<BinaryContentEvent::Text>(e.Parameters[0]);
            if (type == 0x06) track.markerText = *std::get<BinaryContentEvent::Text>(e.Parameters[0]);
            break;
        }
        case 0x20:
            e.midiMetaEvent = Meta::Midi_Channel_Prefix_Assignment;
            e.parameter1 = lengthByte;
            e.Parameters[0] = lengthByte;
            if (!data.empty()) e.Parameters[1] = data[0];
            break;
        case 0x2F: e.midiMetaEvent = Meta::End_of_Track; break;
        case 0x51:
            // Three bytes by the standard; fewer cannot give a tempo, so the file is refused rather
            // than read with a made-up one.
            if (data.size() < 3)
                throw MidiFormatError(
                    fmt::format("Track {}: tempo event with {} data bytes (3 needed)", trackIndex, data.size()));
            e.midiMetaEvent = Meta::Tempo;
            e.Parameters[0] = (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2];
            e.Parameters[4] = lengthByte;
            break;
        case 0x54:
        case 0x58:
        case 0x59:
            e.midiMetaEvent = type == 0x54 ? Meta::Smpte_Offset : type == 0x58 ? Meta::Time_Signature
                                                                               : Meta::Key_Signature;
            for (std::size_t i = 0; i < data.size() && i < 4; ++i) e.Parameters[i] = data[i];
            break;
        case 0x7F:
            e.midiMetaEvent = Meta::Sequencer_Specific_Event;
            e.Parameters[0] = std::vector<std::uint8_t>(data.begin(), data.end());
            e.Parameters[4] = length;
            break;
        default: break;  // other types are skipped and stay None
    }
}

// The events of a track, in blocks of at most kBlockEvents that are allocated once at their final
// capacity: no event ever moves, and no block is much larger than the events it will hold (every
// event takes at least two bytes of the body, which bounds how many can still come).
class EventBlocks {
public:
    static constexpr std::size_t kBlockEvents = 256;
    using Block = std::shared_ptr<std::vector<BinaryContentEvent>>;

    explicit EventBlocks(std::size_t bodySize) : bodySize_(bodySize) {}

    // A new event, with the block that owns it; `position` is where its bytes start, after the delta.
    std::pair<BinaryContentEvent&, const Block&> Next(std::size_t position) {
        if (!current_ || current_->size() == current_->capacity()) {
            current_ = std::make_shared<std::vector<BinaryContentEvent>>();
            current_->reserve(std::min(kBlockEvents, (bodySize_ - position) / 2 + 1));
        }
        return {current_->emplace_back(), current_};
    }

private:
    std::size_t bodySize_;
    Block current_;
};

}  // namespace

BinaryContentTrack BinaryContentTrackReader::Read(std::span<const std::uint8_t> body, int trackIndex,
                                                  std::size_t maxEvents) {
    BinaryContentTrack track;
    // A note event takes three or four bytes, so this avoids most regrowth of the pointer list.
    track.midiEvents.reserve(std::min(body.size() / 4 + 1, maxEvents));
    EventBlocks blocks(body.size());
    BodyCursor in(body, trackIndex);
    std::uint8_t runningStatus = 0;  // last channel status byte, channel included; 0 before the first
    std::uint64_t now = 0;

    while (!in.AtEnd()) {
        if (track.midiEvents.size() == maxEvents)
            throw MidiFormatError(fmt::format("Track {}: more events than a file may hold ({} in all its tracks)",
                                              trackIndex, BinaryContentFile::kMaxEvents));
        const std::uint32_t delta = in.VarInt();
        auto [e, block] = blocks.Next(in.Position());
        now += delta;
        e.sampleTime = delta;
        e.deltaTime = delta;
        e.deltaTimeFromStart = now;
        track.totalTime += delta;

        const std::uint8_t b = in.Byte();
        if (b < 0x80) {
            // Running status: the byte is the first data byte of another event of the last status.
            if (runningStatus == 0)
                throw MidiFormatError(fmt::format("Track {}: data byte 0x{:02X} at {} comes before any status byte",
                                                  trackIndex, b, in.Position() - 1));
            ReadChannelEvent(in, runningStatus, b, e, track);
        } else if (b < 0xF0) {
            runningStatus = b;
            ReadChannelEvent(in, b, in.DataByte(), e, track);
        } else if (b == 0xFF) {
            ReadMetaEvent(in, trackIndex, e, track);
        } else if (b == 0xF0 || b == 0xF7) {
            in.Take(in.VarInt());  // system exclusive: skipped
        } else {
            in.SkipPastEndOfExclusive(b);
        }
        // Each pointer shares ownership of its event's block.
        track.midiEvents.emplace_back(block, &e);
    }
    return track;
}

}  // namespace Veltrano
