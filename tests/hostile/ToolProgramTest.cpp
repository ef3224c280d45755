// rr-tool against hostile files and command lines: files too large or endless, folders given as
// files, documents nested too deep and numbers that are not numbers each get a clear error with
// the right exit status, in bounded memory, and nothing is written where a command failed.

#include "tests/hostile/HostileFixture.h"
#include "tests/support/MidiBytes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rr::test {
namespace {

// Builds a set of bad input files, runs rr-tool on them and judges each run by its exit status and
// by the words it prints. The fixture prepares the files, tables of command lines feed Tool, and
// ExpectRefused checks the outcome. Status 1 is expected when a file's contents or kind are at
// fault, status 2 when the command line is. The last test stores a record first and then looks at
// what the program still prints.
constexpr const char* kLevelDir = RR_BUILT_ASSETS_DIR "/AssetBundle/Android/songs/songsettings";

// GoogleTest makes a new fixture for each test, so these files are written again for every one,
// even for tests that use none of them. The path members are initialised before the constructor
// body runs, so the body can write to them.
class ToolProgramTest : public HostileFixture {
protected:
    ToolProgramTest() {
        std::filesystem::create_directories(folder_);
        // 40u << 20 is 41,943,040 bytes, which the cases below expect to be refused with a message
        // containing "limit".
        WriteText(hugeMidi_, LargeMidiFile(40u << 20));
        // 200 MiB in apparent size; being sparse, it need not take that much disk.
        WriteSparseFile(hugeText_, std::uintmax_t{200} << 20);
        WriteText(empty_, "");
        const Bytes untimed = MidiFile({MidiTrack().Tempo(0, 0), MidiTrack().NoteOn(480, 72).NoteOff(480, 72)});
        // Built from iterators, not from a C string, because MIDI data holds zero bytes that would
        // cut the text short.
        WriteText(untimed_, std::string(untimed.begin(), untimed.end()));
        WriteText(garbage_, "not a recording\n\x01\x02");
    }
    const std::filesystem::path folder_ = root_.path() / "a-folder";
    const std::filesystem::path hugeMidi_ = root_.path() / "huge.mid";
    const std::filesystem::path hugeText_ = root_.path() / "huge.txt";
    const std::filesystem::path empty_ = root_.path() / "empty";
    const std::filesystem::path untimed_ = root_.path() / "tempo-zero.mid";
    const std::filesystem::path garbage_ = root_.path() / "garbage.rec";
    // Only a path: the fixture never creates this file, so its existence after a run means a
    // command wrote it.
    const std::filesystem::path out_ = root_.path() / "out.bin";
};

TEST_F(ToolProgramTest, FilesThatAreNotWhatTheCommandReadsAreErrors) {
    // `says` is text the error must contain: the path where the user needs to know which file is
    // unusable, "limit" for size, "tempo is 0" for the untimed MIDI file.
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"midi", "dump", "/dev/zero"}, "/dev/zero"},
        {{"midi", "dump", folder_.string()}, folder_.string()},
        {{"midi", "dump", hugeMidi_.string()}, "limit"},
        {{"midi", "dump", empty_.string()}, empty_.string()},
        {{"song", "dump", "/dev/zero"}, "/dev/zero"},
        {{"song", "dump", folder_.string()}, folder_.string()},
        {{"song", "dump", hugeText_.string()}, "limit"},
        {{"content", "notes", hugeMidi_.string(), "--difficulty", "Easy", "--plain"}, "limit"},
        {{"content", "notes", "/dev/zero", "--difficulty", "Easy"}, "/dev/zero"},
        {{"content", "decrypt", "/dev/zero", out_.string()}, "/dev/zero"},
        {{"content", "encrypt", folder_.string(), out_.string()}, folder_.string()},
        {{"level", "check", folder_.string()}, folder_.string()},
        {{"level", "check", hugeText_.string()}, "limit"},
        {{"content", "notes", untimed_.string(), "--difficulty", "Easy", "--plain"}, "tempo is 0"},
        {{"level", "generate", untimed_.string(), "--difficulty", "Easy", "--plain", "--out", out_.string()}, "tempo is 0"},
        {{"simulate", "--song", "5", "--replay", "/dev/zero"}, "/dev/zero"},
        {{"simulate", "--song", "5", "--replay", folder_.string()}, folder_.string()},
        {{"simulate", "--song", "5", "--replay", garbage_.string()}, garbage_.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ExpectRefused(Tool(c.args), 1, {c.says});
        // Nothing deletes the file between cases, so after one wrongful write the later cases fail
        // too; the first trace reported is the culprit.
        EXPECT_FALSE(std::filesystem::exists(out_));
    }
}

TEST_F(ToolProgramTest, NumbersThatAreNotFiniteOrInRangeAreUsageErrors) {
    // The level text comes from the built assets and its setting from the source assets.
    const std::string level = std::string(kLevelDir) + "/MinuetInGLevel.txt";
    const std::string setting = std::string(RR_SOURCE_ASSETS_DIR) + "/AssetBundle/Android/songs/songsettings/MinuetInG.json";
    // NaN compares false with everything, so a plain "less than zero" check would let it through;
    // hence "nan" is tried beside the negative numbers.
    struct Case {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"track", level, "--setting", setting, "--time", "nan"}, "--time"},
        {{"track", level, "--setting", setting, "--time", "-5"}, "--time"},
        {{"track", level, "--setting", setting, "--from", "-1"}, "--from"},
        {{"simulate", "--song", "5", "--bot", "sloppy", "--sideways-error", "nan"}, "--sideways-error"},
        {{"simulate", "--song", "5", "--bot", "sloppy", "--reaction-delay", "inf"}, "--reaction-delay"},
        {{"simulate", "--song", "5", "--from", "-1"}, "--from"},
        {{"simulate", "--song", "5", "--revive-on-death", "-3"}, "--revive-on-death"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        ExpectRefused(Tool(c.args), 2, {c.says});
    }
}

// 99999 is well formed and not negative, so it can only be judged against the song's own note
// count; it still counts as a usage error.
TEST_F(ToolProgramTest, AStartNoteBeyondTheSongIsRefused) {
    ExpectRefused(Tool({"simulate", "--song", "5", "--from", "99999"}), 2, {"--from", "the song has"});
}

TEST_F(ToolProgramTest, ARecordNestedTooDeepIsShownAsRefusedNotWalked) {
    // A reader recursing once per level would need 100,000 nested calls here and could exhaust the
    // stack.
    StoreRecordText(DeeplyNestedJson(100'000));
    const ProgramRun run = Tool({"prefs", "show", "--data-dir", data_.string()});
    // Asserted first, since the output of a run that did not exit by itself proves nothing. The
    // status value itself is left unchecked.
    ASSERT_TRUE(run.exited()) << run.Describe();
    // The refusal may appear on either stream, whereas the other record must be on standard
    // output.
    EXPECT_NE((run.out + run.err).find("nested"), std::string::npos) << run.Describe();
    EXPECT_NE(run.out.find("kPlayCount"), std::string::npos) << "the rest of the file is still shown: " << run.out;
}

}  // namespace
}  // namespace rr::test
