/*
 * Follows content through the whole loading path: encrypted bytes go into
 * NoteGeneration::LoadFileContent, which decrypts them, reads the result as MIDI and hands the
 * notes of one difficulty to a callback. Load records what the callbacks receive in an Outcome.
 * Empty content arrives through the error callback, whereas failed decryption and data that is not
 * MIDI leave as exceptions, so a caller has to handle both ways.
 */
#include "game/content/BinaryContentError.h"
#include "game/content/CryptoError.h"
#include "game/content/CryptoHelper.h"
#include "game/content/NoteGeneration.h"
#include "engine/core/Log.h"
#include "tests/support/MidiBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Veltrano {
namespace {

using Data::Difficulty;
using rr::test::Bytes;
using rr::test::MidiFile;
using rr::test::MidiTrack;

using NoteList = ContentNoteGenerator::NoteList;

// Holds one entry per callback call, so a test can tell a single call from none or several.
struct Outcome {
    std::vector<NoteList> notes;
    std::vector<std::string> errors;
};

// An exception from LoadFileContent passes straight through, and then no Outcome is returned.
Outcome Load(const Bytes& encrypted, Difficulty difficulty) {
    Outcome outcome;
    NoteGeneration::LoadFileContent(
        encrypted, difficulty, [&](const NoteList& notes) { outcome.notes.push_back(notes); },
        [&](std::string_view message) { outcome.errors.emplace_back(message); });
    return outcome;
}

TEST(NoteGeneration, DecryptsAndGeneratesTheNotesOfOneDifficulty) {
    // Key 72 runs from tick 960 to 1440, which is 1.0 s with a length of 0.5 s, and belongs to
    // Easy. Key 60 follows in SuperEasy, so each difficulty must find exactly one note in the same
    // content.
    const Bytes content = CryptoHelper::EnCryptContentFile(MidiFile(
        {MidiTrack().Tempo(0, 500000), MidiTrack().NoteOn(960, 72).NoteOff(480, 72).NoteOn(0, 60).NoteOff(10, 60)}));
    const Outcome easy = Load(content, Difficulty::Easy);
    ASSERT_EQ(easy.notes.size(), 1u);
    ASSERT_EQ(easy.notes[0].size(), 1u);
    EXPECT_EQ(easy.notes[0][0].nodeID, 72);
    EXPECT_FLOAT_EQ(easy.notes[0][0].timeAppear, 1.0f);
    EXPECT_FLOAT_EQ(easy.notes[0][0].duration, 0.5f);
    EXPECT_TRUE(easy.errors.empty());

    const Outcome superEasy = Load(content, Difficulty::SuperEasy);
    ASSERT_EQ(superEasy.notes.size(), 1u);
    ASSERT_EQ(superEasy.notes[0].size(), 1u);
    EXPECT_EQ(superEasy.notes[0][0].nodeID, 60);

    EXPECT_NO_THROW(NoteGeneration::LoadFileContent(content, Difficulty::Easy, {}, {}));
}

TEST(NoteGeneration, EmptyDecryptedContentGoesToTheErrorLog) {
    engine::LogCapture log;
    // Empty content encrypts to a full block of padding, so it passes the length check and is
    // found to be empty only after decryption.
    const Outcome outcome = Load(CryptoHelper::EnCryptContentFile(Bytes{}), Difficulty::Easy);
    EXPECT_TRUE(outcome.notes.empty());
    EXPECT_EQ(outcome.errors, (std::vector<std::string>{"MIDI file is empty"}));
    EXPECT_EQ(log.count("Trying to parse note data from empty MIDI content"), 1);
}

TEST(NoteGeneration, DecryptionAndMidiErrorsReachTheCaller) {
    Bytes damaged = CryptoHelper::EnCryptContentFile(MidiFile({MidiTrack().NoteOn(0, 60)}));
    // The last byte lies in the block that holds the padding, so the change shows up as a padding
    // error before any MIDI is read.
    damaged.back() ^= 0x80;
    EXPECT_THROW(Load(damaged, Difficulty::Easy), CryptoError);
    // 17 bytes are not a multiple of 16 and fail on their length.
    EXPECT_THROW(Load(Bytes(17, 0), Difficulty::Easy), CryptoError);

    // These bytes are encrypted properly, so decryption succeeds and the error must come from the
    // MIDI reader.
    const Bytes notMidi = CryptoHelper::EnCryptContentFile(Bytes{'O', 'g', 'g', 'S', 0, 2});
    try {
        Load(notMidi, Difficulty::Easy);
        // Reached only if nothing was thrown; without it, a load that succeeded would pass
        // unnoticed.
        ADD_FAILURE() << "read as MIDI";
    } catch (const BinaryContentError& e) {
        EXPECT_EQ(e.fullMessage(), "Midi Failed to Load!: Not a valid midi file!");
    }
}

}  // namespace
}  // namespace Veltrano
