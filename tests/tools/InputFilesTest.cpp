// What every rr-tool command that reads a file does with one it cannot use: a folder, an endless
// device, a file over the limit, an empty or a cut-off file. Each is an error naming the file
// (status 1), and nothing is written where the command writes.

#include "tests/support/MidiBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/ToolRun.h"
#include "tools/Tool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class InputFiles : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // A file of `size` zero bytes that takes no room on the disk.
    std::string Sparse(const std::string& name, std::uintmax_t size) {
        const std::string path = Write(name, "");
        fs::resize_file(path, size);
        return path;
    }
    static std::string Midi() {
        test::MidiTrack track;
        track.Tempo(0, 500000).NoteOn(0, 72).NoteOff(480, 72).EndOfTrack();
        const test::Bytes bytes = test::MidiFile({track});
        return {bytes.begin(), bytes.end()};
    }
    std::string out() const { return (dir_ / "OUT").string(); }

    test::TempFolder folder_{"tool-inputs"};
    const fs::path dir_ = folder_.path();
};

TEST_F(InputFiles, EveryReaderRefusesWhatItCannotUseAndWritesNothing) {
    const std::string folder = (dir_ / "folder").string();
    fs::create_directories(folder);
    const std::string empty = Write("empty", "");
    const std::string midi = Midi();
    const std::string cutMidi = Write("cut.mid", midi.substr(0, midi.size() - 5));
    const std::string plain = Write("song.mid", midi);
    ASSERT_EQ(RunWith({"content", "encrypt", plain, (dir_ / "song.bin").string()}).status, 0);
    std::ifstream encrypted(dir_ / "song.bin", std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(encrypted), {}};
    const std::string cutContent = Write("cut.bin", content.substr(0, content.size() - 16));
    const std::string deepChart = Write("deep.json", std::string(100, '[') + std::string(100, ']'));
    const std::string bigMidi = Sparse("big.mid", input_limit::kMidiFile + 1);
    const std::string bigSong = Sparse("big.txt", input_limit::kSongText + 1);
    const std::string bigContent = Sparse("big.bin", input_limit::kContentFile + 1);
    const std::string setting = Write("setting.json", R"({"kLengthFactor": 10})");
    const std::string assets = RR_BUILT_ASSETS_DIR;
    struct Case {
        std::vector<std::string> args;
        std::string error;  // after "rr-tool: <the file>: "
    };
    const std::string isFolder = "is a folder, not a file";
    const std::string endless = "/dev/zero: is larger than the limit of ";
    const Case cases[] = {
        {{"song", "dump", folder}, isFolder},
        {{"song", "dump", "/dev/zero"}, endless + "4 MB"},
        {{"song", "dump", bigSong}, "is larger than the limit of 4 MB"},
        {{"midi", "dump", "/dev/zero"}, endless + "8 MB"},
        {{"midi", "dump", bigMidi}, "is larger than the limit of 8 MB"},
        {{"midi", "dump", cutMidi}, "Midi Failed to Load!: Track 0"},
        {{"content", "encrypt", "/dev/zero", out()}, endless + "8 MB"},
        {{"content", "encrypt", folder, out()}, isFolder},
        {{"content", "encrypt", empty, out()}, "not a MIDI file, so not encrypted: Midi Failed to Load!"},
        {{"content", "encrypt", cutMidi, out()}, "not a MIDI file, so not encrypted: Midi Failed to Load!"},
        {{"content", "decrypt", "/dev/zero", out()}, endless + "9 MB"},
        {{"content", "decrypt", bigContent, out()}, "is larger than the limit of 9 MB"},
        {{"content", "decrypt", folder, out()}, isFolder},
        {{"content", "decrypt", empty, out()}, "the length must be a non-zero multiple of 16"},
        {{"content", "decrypt", cutContent, out()}, "Content decryption failed"},
        {{"content", "decrypt", plain, out()}, "Encrypted content of 42 bytes"},
        {{"content", "notes", "/dev/zero", "--difficulty", "Easy"}, endless + "9 MB"},
        {{"level", "generate", folder, "--difficulty", "Easy", "--out", out()}, isFolder},
        {{"level", "generate", cutMidi, "--plain", "--difficulty", "Easy", "--out", out()}, "Midi Failed to Load!"},
        {{"level", "generate", empty, "--plain", "--difficulty", "Easy", "--out", out()}, "MIDI file is empty"},
        {{"level", "generate", "--notes-json", "/dev/zero", "--out", out()}, endless + "16 MB"},
        {{"level", "generate", "--notes-json", deepChart, "--out", out()}, "nested more than 64 levels deep"},
        {{"level", "generate", "--notes-json", empty, "--out", out()}, "not valid JSON"},
        {{"level", "check", folder}, isFolder},
        {{"level", "check", "/dev/zero"}, endless + "4 MB"},
        {{"arrange", "build", "/dev/zero", "--out", out()}, endless + "1 MB"},
        {{"arrange", "build", folder, "--out", out()}, isFolder},
        {{"arrange", "build", empty, "--out", out()}, "the song has no 'title' line"},
        {{"arrange", "info", "/dev/zero"}, endless + "1 MB"},
        {{"audio", "play", "/dev/zero"}, "/dev/zero: not a regular file, so not a sound file"},
        {{"audio", "render", "/dev/zero", out()}, endless + "8 MB"},
        {{"audio", "render", empty, out()}, "cannot be rendered: Midi Failed to Load!: Not a valid midi file!"},
        {{"audio", "render", cutMidi, out()}, "cannot be rendered: Midi Failed to Load!"},
        {{"track", "/dev/zero", "--setting", setting, "--assets-dir", assets}, endless + "4 MB"},
        {{"track", folder, "--setting", setting, "--assets-dir", assets}, isFolder},
        {{"track", empty, "--setting", setting, "--assets-dir", assets}, "the song has no notes"},
        {{"track", empty, "--setting", "/dev/zero", "--assets-dir", assets}, endless + "1 MB"},
        {{"track", empty, "--setting", folder, "--assets-dir", assets}, isFolder},
        {{"track", empty, "--setting", empty, "--assets-dir", assets}, "is not valid JSON"},
        {{"track", empty, "--setting", deepChart, "--assets-dir", assets}, "nested more than 64 levels deep"},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunWith(c.args);
        const std::string what = c.args[0] + " " + c.args[1] + " " + c.args[2];
        EXPECT_EQ(run.status, 1) << what;
        EXPECT_THAT(run.err, HasSubstr(c.error)) << what;
        EXPECT_FALSE(fs::exists(out())) << what;
    }
}

TEST_F(InputFiles, AFileCutInsideASongLineNamesTheFileAndTheLine) {
    const std::string cut = Write("cut.txt", "header\n0\t\t1.0\t0");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"song", "dump", cut}, {"level", "check", cut},
          {"track", cut, "--setting", Write("setting.json", R"({"kLengthFactor": 10})"), "--assets-dir",
           RR_BUILT_ASSETS_DIR}}) {
        const ToolRun run = RunWith(args);
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_THAT(run.err, HasSubstr("rr-tool: " + cut + ": Line has 4 columns, 33 needed (line 2")) << args[0];
        EXPECT_TRUE(run.out.empty()) << args[0];
    }
}

TEST_F(InputFiles, OutputThatCannotBeWrittenIsAFailure) {
    const std::string song = Write("song.mid", Midi());
    std::ostream broken(nullptr);  // every write fails, as to a full disk
    std::ostringstream err;
    const char* argv[] = {"rr-tool", "midi", "dump", song.c_str()};
    EXPECT_EQ(RunTool(4, argv, {broken, err}), 1);
    EXPECT_EQ(err.str(), "rr-tool: cannot write the output\n");
}

}  // namespace
}  // namespace rr::tool
