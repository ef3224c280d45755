#pragma once
// Writing Standard MIDI Files: MidiTrack collects events in any order; WriteMidiFile sorts each
// track by tick and encodes it with variable-length delta times and running status (note-offs
// are written as note-ons of velocity 0 so that long runs of notes share one status byte).
// At one tick, meta events come first, then controllers and programs, then note-offs, then
// note-ons, so a key can end and start again on the same tick.

#include "tools/arrange/Arrangement.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace rr::arrange {

class MidiTrack {
public:
    /// A meta event (FF type length data).
    void Meta(Tick at, std::uint8_t type, std::vector<std::uint8_t> data);
    void Text(Tick at, std::uint8_t type, std::string_view text) { Meta(at, type, {text.begin(), text.end()}); }
    void Controller(Tick at, int channel, int controller, int value);
    void Program(Tick at, int channel, int program);
    void NoteOn(Tick at, int channel, int key, int velocity);
    void NoteOff(Tick at, int channel, int key);
    /// The end-of-track event goes at this tick, or after the last event if that is later.
    void EndAt(Tick at) { end_ = at; }

    /// The track chunk's body, end-of-track included.
    std::vector<std::uint8_t> Encode() const;

private:
    enum Order : int { kMeta = 0, kControl = 1, kOff = 2, kOn = 3 };
    struct Event {
        Tick at;
        Order order;
        std::vector<std::uint8_t> bytes;  // status byte first
    };
    void Add(Tick at, Order order, std::vector<std::uint8_t> bytes);

    std::vector<Event> events_;
    Tick end_ = 0;
};

/// Format 1 (or 0 for a single track), `division` ticks per quarter note.
std::vector<std::uint8_t> WriteMidiFile(const std::vector<MidiTrack>& tracks, int division);

}  // namespace rr::arrange
