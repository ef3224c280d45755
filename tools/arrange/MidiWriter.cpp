/*
 * Turns collected events into the bytes of a Standard MIDI File. Each event method packs its
 * message, status byte first, and hands it to Add with a tick and a rank. Encode orders the events
 * and writes them as delta times and messages, and WriteMidiFile puts the header and the chunk
 * lengths around the encoded tracks. Set all events and the end tick before encoding, as Encode
 * only reads what is there.
 */
#include "tools/arrange/MidiWriter.h"

#include <algorithm>

namespace rr::arrange {
namespace {

// Splits the value into 7-bit groups, lowest first, then writes them back highest first with the
// top bit set on all but the last. 480 is 3 * 128 + 96, so it becomes 83 60 in hex. Five groups
// hold any 32-bit value, and the do loop gives zero its one byte.
void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t bytes[5];
    int count = 0;
    do {
        bytes[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<std::uint8_t>(bytes[--count] | 0x80));
    out.push_back(bytes[0]);
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint8_t Byte7(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 127)); }
// Masking keeps a channel above 15 from changing the message kind: 16 becomes channel 0.
std::uint8_t Status(int kind, int channel) { return static_cast<std::uint8_t>(kind | (channel & 0x0F)); }

}  // namespace

void MidiTrack::Add(Tick at, Order order, std::vector<std::uint8_t> bytes) {
    // A negative tick moves to 0, so the first delta in Encode cannot be negative.
    events_.push_back({std::max<Tick>(0, at), order, std::move(bytes)});
}

void MidiTrack::Meta(Tick at, std::uint8_t type, std::vector<std::uint8_t> data) {
    std::vector<std::uint8_t> bytes{0xFF, type};
    PutVarLen(bytes, static_cast<std::uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    Add(at, kMeta, std::move(bytes));
}

void MidiTrack::Controller(Tick at, int channel, int controller, int value) {
    Add(at, kControl, {Status(0xB0, channel), Byte7(controller), Byte7(value)});
}

void MidiTrack::Program(Tick at, int channel, int program) { Add(at, kControl, {Status(0xC0, channel), Byte7(program)}); }

void MidiTrack::NoteOn(Tick at, int channel, int key, int velocity) {
    // The velocity starts at 1 because a note-on with velocity 0 means note-off.
    Add(at, kOn, {Status(0x90, channel), Byte7(key), static_cast<std::uint8_t>(std::clamp(velocity, 1, 127))});
}

void MidiTrack::NoteOff(Tick at, int channel, int key) { Add(at, kOff, {Status(0x90, channel), Byte7(key), 0}); }

std::vector<std::uint8_t> MidiTrack::Encode() const {
    std::vector<const Event*> sorted;
    for (const Event& e : events_) sorted.push_back(&e);
    // The sort must be stable: events with the same tick and rank, such as a controller followed
    // by a program, keep the order in which they were added.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event* a, const Event* b) {
        return a->at != b->at ? a->at < b->at : a->order < b->order;
    });
    std::vector<std::uint8_t> out;
    Tick now = 0;
    int running = -1;  // the status a channel event may leave out; meta events cancel it
    for (const Event* e : sorted) {
        PutVarLen(out, static_cast<std::uint32_t>(e->at - now));
        now = e->at;
        const std::uint8_t status = e->bytes[0];
        const bool channelEvent = status < 0xF0;
        const bool skipStatus = channelEvent && status == running;
        // The status is the first byte, so running status just starts the copy one byte later.
        out.insert(out.end(), e->bytes.begin() + (skipStatus ? 1 : 0), e->bytes.end());
        running = channelEvent ? status : -1;
    }
    // Taking the later of the two ticks keeps the difference from going below zero and wrapping in
    // the unsigned cast.
    PutVarLen(out, static_cast<std::uint32_t>(std::max(end_, now) - now));
    out.insert(out.end(), {0xFF, 0x2F, 0x00});
    return out;
}

std::vector<std::uint8_t> WriteMidiFile(const std::vector<MidiTrack>& tracks, int division) {
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
    // The header's length: three fields of two bytes each, for format, track count and division.
    PutBigEndian(out, 6, 4);
    PutBigEndian(out, tracks.size() == 1 ? 0 : 1, 2);
    PutBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
    PutBigEndian(out, static_cast<std::uint32_t>(division), 2);
    for (const MidiTrack& track : tracks) {
        // The body is encoded first because its size is written ahead of it.
        const std::vector<std::uint8_t> body = track.Encode();
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        PutBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

}  // namespace rr::arrange
