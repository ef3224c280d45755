// The MIDI writer's bytes: chunk layout, variable-length delta times, running status and the
// order of events that share a tick.

#include "tools/arrange/MidiWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace rr::arrange {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MidiWriter, NotesShareTheirStatusByteUntilAMetaEventOrAnotherStatus) {
    MidiTrack track;
    track.NoteOn(0, 2, 60, 100);
    track.NoteOff(480, 2, 60);  // written as a note-on of velocity 0, so it can share the status
    track.NoteOn(480, 2, 62, 90);
    track.Text(480, 0x06, "B");
    track.NoteOff(960, 2, 62);
    track.Controller(960, 2, 7, 64);
    track.EndAt(2000);
    const Bytes want = {
        0x00, 0x92, 60, 100,             // note-on, channel 3
        0x83, 0x60, 0xFF, 0x06, 1, 'B',  // delta 480 in two bytes; on a tick, meta events come first
        0x00, 0x92, 60, 0,               // the status again after the meta event; note-off first
        0x00, 62, 90,                    // running status
        0x83, 0x60, 0xB2, 7, 64,         // tick 960: the controller before the note-off
        0x00, 0x92, 62, 0,
        0x88, 0x10, 0xFF, 0x2F, 0x00,    // end of track at 2000 (delta 1040 = 8 * 128 + 16)
    };
    EXPECT_EQ(track.Encode(), want);
}

TEST(MidiWriter, FileHasAHeaderAndOneChunkPerTrack) {
    MidiTrack a, b;
    a.Meta(0, 0x51, {0x07, 0xA1, 0x20});
    b.NoteOn(0, 0, 60, 1);
    b.NoteOff(1, 0, 60);
    const Bytes file = WriteMidiFile({a, b}, 480);
    const Bytes header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
    ASSERT_GE(file.size(), header.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 14), header);
    const Bytes first = {'M', 'T', 'r', 'k', 0, 0, 0, 11, 0x00, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
    EXPECT_EQ(Bytes(file.begin() + 14, file.begin() + 14 + 19), first);
    EXPECT_EQ(file.size(), 14u + 19u + 8u + 11u);
}

TEST(MidiWriter, LongDeltasTakeUpToFourBytes) {
    MidiTrack track;
    track.NoteOn(0x0FFFFFFF, 0, 60, 1);
    const Bytes body = track.Encode();
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 4), (Bytes{0xFF, 0xFF, 0xFF, 0x7F}));
}

}  // namespace
}  // namespace rr::arrange
