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

class ContentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("rr-content-commands-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const test::Bytes& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    static test::Bytes Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Two tracks: a conductor with a tempo and a named melody track with two notes.
    static test::Bytes TwoTrackFile() {
        test::MidiTrack conductor;
        conductor.Tempo(0, 600000).EndOfTrack();
        test::MidiTrack melody;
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
    EXPECT_EQ(melody["notesPlayed"], 3);  // the running-status note-on of velocity 0 counts too
    EXPECT_EQ(melody["totalTime"], 144);
    // The last note-on has velocity 0: it reads as a note-off.
    EXPECT_EQ(melody["midiEvents"][4]["midiChannelEvent"], "Note_Off");
    const auto& combined = json["combinedTrack"];
    EXPECT_EQ(combined["notesPlayed"], 3);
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
    EXPECT_EQ(cipher.size() % 16, 0u);
    EXPECT_GT(cipher.size(), plain.size());
    EXPECT_NE(std::search(cipher.begin(), cipher.end(), plain.begin(), plain.begin() + 4), cipher.begin());
    ASSERT_EQ(RunWith({"content", "decrypt", encrypted, decrypted}).status, 0);
    EXPECT_EQ(Read(decrypted), plain);
}

TEST_F(ContentCommandsTest, FailuresNameTheFileAndLeaveTheOutputAlone) {
    const std::string notMidi = Write("notes.txt", {'h', 'e', 'l', 'l', 'o'});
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

}  // namespace
}  // namespace rr::tool
