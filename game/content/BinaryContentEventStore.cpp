/*
 * Keeps the variable-length data of events in one shared byte buffer and works out parameter slots
 * when asked. AddData appends bytes and records which event they belong to. DataOf finds that
 * record by binary search, which needs the records sorted by event index. Parameters answers
 * channel events from the event's own bytes and goes through DataOf only for the rest.
 */
#include "game/content/BinaryContentEventStore.h"

#include <algorithm>
#include <cassert>

namespace Veltrano {

void BinaryContentEventStore::AddData(std::size_t eventIndex, std::span<const std::uint8_t> data) {
    assert(refs_.empty() || refs_.back().event < eventIndex);
    // The offset is the buffer size before the append, so this must come before the insert.
    // Offsets stay valid when the buffer reallocates.
    refs_.push_back({eventIndex, data_.size(), data.size()});
    data_.insert(data_.end(), data.begin(), data.end());
}

std::span<const std::uint8_t> BinaryContentEventStore::DataOf(const BinaryContentEvent& event) const {
    // The index comes from the event's address, so `event` must be the element inside `events`,
    // not a copy of it.
    const auto index = static_cast<std::size_t>(&event - events.data());
    assert(index < events.size());
    const auto ref = std::ranges::lower_bound(refs_, index, {}, &DataRef::event);
    // The search stops at the first record not below the index. With records for events 2 and 5,
    // index 3 lands on 5 and gives an empty result.
    if (ref == refs_.end() || ref->event != index) return {};
    return std::span(data_).subspan(ref->offset, ref->size);
}

BinaryContentEvent::ParameterSlots BinaryContentEventStore::Parameters(const BinaryContentEvent& e) const {
    using Channel = BinaryContentHelper::MidiChannelEvent;
    using Meta = BinaryContentHelper::MidiMetaEvent;
    using Slots = BinaryContentEvent::ParameterSlots;
    const std::uint8_t channel = e.channel, p1 = e.parameter1, p2 = e.parameter2;
    switch (e.midiChannelEvent) {
        case Channel::Note_On:
        case Channel::Note_Off:
        case Channel::Controller: return Slots{channel, p1, p2};
        case Channel::Note_Aftertouch:
        case Channel::Channel_Aftertouch: return Slots{channel};
        case Channel::Program_Change: return Slots{channel, p1};
        case Channel::Pitch_Bend:  // 14-bit bend, centre 8192
            // p2 holds the upper seven bits: p1 0 with p2 64 gives 0.0, both 0 gives -1.0, both
            // 127 gives 8191/8192.
            return Slots{channel, (static_cast<double>(p2) * 128.0 + p1 - 8192.0) / 8192.0};
        case Channel::None:
        case Channel::Unknown: break;
    }

    const std::span<const std::uint8_t> data = DataOf(e);
    const BinaryContentEvent::Text text(reinterpret_cast<const char*>(data.data()), data.size());
    Slots slots;
    switch (e.midiMetaEvent) {
        case Meta::Text_Event:
        case Meta::Copyright_Notice:
        case Meta::Sequence_Or_Track_Name: return Slots{p1, text};
        case Meta::Instrument_Name:
        case Meta::Lyric_Text:
        case Meta::Marker_Text:
        case Meta::Cue_Point: return Slots{text};
        case Meta::Midi_Channel_Prefix_Assignment:
            slots[0] = p1;
            if (!data.empty()) slots[1] = data[0];
            break;
        case Meta::Tempo:  // the reader keeps tempo events of three bytes or more only
            // Big-endian: bytes 07 A1 20 give 500000 microseconds per quarter note.
            slots[0] = (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2];
            slots[4] = static_cast<std::uint8_t>(data.size());
            break;
        case Meta::Smpte_Offset:
        case Meta::Time_Signature:
        case Meta::Key_Signature:
            // A key signature of two bytes fills slots 0 and 1 and leaves the others unset.
            for (std::size_t i = 0; i < data.size() && i < 4; ++i) slots[i] = data[i];
            break;
        case Meta::Sequencer_Specific_Event:
            slots[0] = BinaryContentEvent::ByteArray{data};
            slots[4] = static_cast<std::uint32_t>(data.size());
            break;
        default: break;  // no data kept
    }
    return slots;
}

}  // namespace Veltrano
