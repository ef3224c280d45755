// rr-tool midi dump, content encrypt and content decrypt, run as from a shell on files in a
// temporary folder.

#include "tests/support/MidiBytes.h"
#include "tests/tools/ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;

// Runs the MIDI, content and level commands on small files built in memory and written to a folder
// made for the test. The tests pass one command's output file to the next, such as encrypt to
// decrypt or encrypt to level generate, and check the JSON, the bytes or the error text that comes
// out. The expected times and counts follow from the delta ticks in the two chart builders, so a
// change to those must be carried into the checks.
class ContentCommandsTest : public ::testing::Test {
protected:
    // Clears the folder before creating it, so files left by an interrupted run cannot pass for
    // fresh output.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("rr-content-commands-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode keeps the bytes as they are. The temporary stream closes at the end of the
    // statement, so the file is complete before a command opens it. Empty input gives an empty
    // file.
    std::string Write(const std::string& name, const test::Bytes& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    // The stream buffer iterator keeps whitespace bytes, which a formatted read would skip. A file
    // that cannot be opened reads as empty.
    static test::Bytes Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Two tracks: a conductor with a tempo and a named melody track with two notes.
    static test::Bytes TwoTrackFile() {
        test::MidiTrack conductor;
        conductor.Tempo(0, 600000).EndOfTrack();
        test::MidiTrack melody;
        // The ticks are deltas, so the track lasts 96 + 48 = 144. The last note event is written
        // without a status byte and so reuses the note-on status before it; with velocity 0 it
        // ends key 74.
        melody.Text(0, 0x03, "Melody").NoteOn(0, 72).NoteOff(96, 72).NoteOn(0, 74).Event(48, {74, 0}).EndOfTrack();
        return test::MidiFile({conductor, melody});
    }

    fs::path dir_;
};

TEST_F(ContentCommandsTest, MidiDumpShowsHeaderTracksAndTheCombinedTrack) {
    const std::string file = Write("song.mid", TwoTrackFile());
    const ToolRun run = RunWith({"midi", "dump", file});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["header"]["MidiFormat"], "MultiTrack");
    EXPECT_EQ(json["header"]["TimeFormat"], "TicksPerBeat");
    EXPECT_EQ(json["header"]["deltaTicksPerQuarterNote"], 480);
    ASSERT_EQ(json["tracks"].size(), 2u);
    EXPECT_EQ(json["tracks"][0]["midiEvents"][0]["midiMetaEvent"], "Tempo");
    EXPECT_EQ(json["tracks"][0]["midiEvents"][0]["Parameters"][0], 600000);
    const auto& melody = json["tracks"][1];
    EXPECT_EQ(melody["trackName"], "Melody");
    // The three are key 72, key 74 and the closing event with velocity 0.
    EXPECT_EQ(melody["notesPlayed"], 3);  // the running-status note-on of velocity 0 counts too
    EXPECT_EQ(melody["totalTime"], 144);
    // The last note-on has velocity 0: it reads as a note-off.
    EXPECT_EQ(melody["midiEvents"][4]["midiChannelEvent"], "Note_Off");
    const auto& combined = json["combinedTrack"];
    EXPECT_EQ(combined["notesPlayed"], 3);
    // Tempo and end of track from the conductor, plus the melody's name, four note events and end
    // of track. Both end events are kept.
    EXPECT_EQ(combined["eventCount"], 2 + 6);
    EXPECT_EQ(combined["totalTime"], 144);
}

TEST_F(ContentCommandsTest, EncryptThenDecryptGivesTheFileBack) {
    const test::Bytes plain = TwoTrackFile();
    const std::string in = Write("song.mid", plain);
    const std::string encrypted = (dir_ / "song.bin").string();
    const std::string decrypted = (dir_ / "back.mid").string();
    ASSERT_EQ(RunWith({"content", "encrypt", in, encrypted}).status, 0);
    const test::Bytes cipher = Read(encrypted);
    // The output comes in whole 16-byte blocks, and the next check wants it longer than the input,
    // so padding is added.
    EXPECT_EQ(cipher.size() % 16, 0u);
    EXPECT_GT(cipher.size(), plain.size());
    // The first four bytes of a MIDI file are its "MThd" tag. The encrypted file must not begin
    // with them.
    EXPECT_NE(std::search(cipher.begin(), cipher.end(), plain.begin(), plain.begin() + 4), cipher.begin());
    ASSERT_EQ(RunWith({"content", "decrypt", encrypted, decrypted}).status, 0);
    EXPECT_EQ(Read(decrypted), plain);
}

TEST_F(ContentCommandsTest, FailuresNameTheFileAndLeaveTheOutputAlone) {
    const std::string notMidi = Write("notes.txt", {'h', 'e', 'l', 'l', 'o'});
    // Filled beforehand, so a command that opened its output before checking its input would be
    // caught by the lost text.
    const std::string output = Write("out.mid", {'o', 'l', 'd'});
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"midi", "dump", notMidi}, "Midi Failed to Load!: Not a valid midi file!"},
        {{"content", "decrypt", notMidi, output}, "notes.txt"},  // 5 bytes: not whole blocks
        {{"content", "encrypt", (dir_ / "missing.mid").string(), output}, "cannot open"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunWith(c.args);
        EXPECT_EQ(run.status, 1) << c.args[1];
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_EQ(Read(output), (test::Bytes{'o', 'l', 'd'}));
    }
}

// A chart of Easy notes (keys 72-76), one a second, with a held note, on a conductor's tempo.
test::Bytes EasyChart() {
    test::MidiTrack conductor;
    conductor.Tempo(0, 500000).EndOfTrack();  // 480 ticks = 0.5 s
    test::MidiTrack chart;
    // 480 ticks last 0.5 s, so this opening rest of 960 puts the first note at 1.0 s.
    std::uint32_t rest = 960;
    for (std::uint8_t key : {72, 74, 76, 73, 75, 72, 74, 76}) {
        // Key 76 is held for 480 ticks and followed by a rest of 480; the others take 60 and 900.
        // Both add up to 960, so the eight notes start exactly one second apart, from 1 s to 8 s.
        chart.NoteOn(rest, key, 100, 15).NoteOff(key == 76 ? 480 : 60, key, 0, 15);
        rest = key == 76 ? 480 : 900;
    }
    chart.EndOfTrack();
    return test::MidiFile({conductor, chart});
}

// Reads the same chart by both routes, encrypted by default and unencrypted with --plain, and
// expects identical output.
TEST_F(ContentCommandsTest, NotesOfAnEncryptedOrAPlainFileAreTheLibrarysNotes) {
    const std::string plain = Write("chart.mid", EasyChart());
    const std::string encrypted = (dir_ / "chart.bin").string();
    ASSERT_EQ(RunWith({"content", "encrypt", plain, encrypted}).status, 0);
    const ToolRun fromEncrypted = RunWith({"content", "notes", encrypted, "--difficulty", "Easy"});
    const ToolRun fromPlain = RunWith({"content", "notes", plain, "--difficulty", "Easy", "--plain"});
    ASSERT_EQ(fromEncrypted.status, 0) << fromEncrypted.err;
    EXPECT_EQ(fromEncrypted.out, fromPlain.out);
    const auto json = nlohmann::json::parse(fromEncrypted.out);
    EXPECT_EQ(json["difficulty"], "Easy");
    ASSERT_EQ(json["notes"].size(), 8u);
    EXPECT_EQ(json["notes"][0]["timeAppear"], 1.0);
    EXPECT_EQ(json["notes"][0]["stringIndex"], 0);
    // Held for 480 ticks, which is 0.5 s at this tempo.
    EXPECT_EQ(json["notes"][2]["duration"], 0.5);  // the held 76
    EXPECT_EQ(json["notes"][2]["type"], 1);
    // No note of another difficulty in this chart.
    EXPECT_TRUE(
        nlohmann::json::parse(RunWith({"content", "notes", plain, "--difficulty", "Normal", "--plain"}).out)["notes"]
            .empty());
}

// Follows a chart through the whole chain: encrypt, generate a level, dump it and check it. The
// generator gets the encrypted file directly, with no separate decrypt step.
TEST_F(ContentCommandsTest, ALevelIsGeneratedStraightFromAContentFile) {
    const std::string plain = Write("chart.mid", EasyChart());
    const std::string encrypted = (dir_ / "chart.bin").string();
    const std::string level = (dir_ / "level.txt").string();
    ASSERT_EQ(RunWith({"content", "encrypt", plain, encrypted}).status, 0);
    const ToolRun generate = RunWith({"level", "generate", encrypted, "--difficulty", "Easy", "--out", level});
    ASSERT_EQ(generate.status, 0) << generate.err;
    const ToolRun dump = RunWith({"song", "dump", level});
    ASSERT_EQ(dump.status, 0) << dump.err;
    // One level note for each of the chart's eight notes; the held ones count once.
    EXPECT_EQ(nlohmann::json::parse(dump.out)["noteCount"], 8);
    EXPECT_EQ(RunWith({"level", "check", level}).status, 0);
}

TEST_F(ContentCommandsTest, ContentFileMistakesAreExplained) {
    const std::string plain = Write("chart.mid", EasyChart());
    const std::string encrypted = (dir_ / "chart.bin").string();
    ASSERT_EQ(RunWith({"content", "encrypt", plain, encrypted}).status, 0);
    const std::string empty = Write("empty.mid", {});
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The first two cases are opposite mix-ups: an unencrypted file without --plain, and an
    // encrypted one with it. The last two leave out the input file and then the difficulty that
    // goes with it.
    const Case cases[] = {
        {{"content", "notes", plain, "--difficulty", "Easy"}, "use --plain"},
        {{"content", "notes", encrypted, "--difficulty", "Easy", "--plain"}, "Midi Failed to Load!"},
        {{"content", "notes", empty, "--difficulty", "Easy", "--plain"}, "MIDI file is empty"},
        {{"content", "notes", plain, "--difficulty", "Hard", "--plain"}, "--difficulty: Hard not in"},
        {{"level", "generate", "--out", (dir_ / "x.txt").string()}, "FILE (with --difficulty) or --notes-json"},
        {{"level", "generate", encrypted, "--out", (dir_ / "x.txt").string()}, "--difficulty"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunWith(c.args);
        // Accepts any status but 0, since the table mixes wrong arguments with files that cannot
        // be read.
        EXPECT_NE(run.status, 0) << c.args[2];
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace rr::tool
