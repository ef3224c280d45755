// rr-tool arrange build and info, as a user runs them: the file they write, and what a bad
// source does (an error with file and line, and no file written or changed).

#include "tests/tools/ToolRun.h"
#include "tests/tools/arrange/SmfRead.h"
#include "tests/tools/arrange/SongFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace rr::tool {
namespace {

using ::testing::HasSubstr;

// Gives each test a folder of its own, with helpers to write a source, read a result back and
// count what the command left behind.
class ArrangeCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID keeps test processes running at the same time apart, and the test name
        // keeps tests within one process apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("rr-arrange-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    // Stream buffer iterators do not skip white space, so the bytes come back exactly as stored. A
    // file that cannot be opened reads as an empty string.
    std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Counts the entries directly in the folder, which is how a temporary file left beside the
    // output would show up.
    std::size_t FileCount() {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
    }

    std::filesystem::path dir_;
};

TEST_F(ArrangeCommands, BuildWritesTheSongsMidiFile) {
    const std::string source = Write("fixture.arr", arrange::test::kFixtureSong);
    const std::string out = (dir_ / "fixture.mid").string();
    const ToolRun run = RunWith({"arrange", "build", source, "--out", out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Fixture: 24.0 s, 4 parts"));
    const std::string bytes = Read(out);
    // The reader gets a pointer and a size into bytes, so the string has to stay alive and
    // unchanged during the call.
    const auto midi = arrange::test::ReadWithLibsmf({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_TRUE(midi.loaded);
    EXPECT_EQ(midi.tracks.size(), 6u);
    EXPECT_EQ(FileCount(), 2u);  // the source and the MIDI file, no temporary left

    // The same song again leaves the file as it was, so the build does not render it again.
    const auto written = std::filesystem::last_write_time(out);
    // Moves the file's time back an hour. A second write would set it to the present, which shows
    // even where file times are coarse and both builds fall in the same tick.
    std::filesystem::last_write_time(out, written - std::chrono::hours(1));
    const ToolRun again = RunWith({"arrange", "build", source, "--out", out});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_THAT(again.out, HasSubstr("(unchanged)"));
    EXPECT_EQ(std::filesystem::last_write_time(out), written - std::chrono::hours(1));

    // Goes to a second file, because the same song with --chart-only gives different content: two
    // tracks instead of six.
    const std::string content = (dir_ / "content.mid").string();
    ASSERT_EQ(RunWith({"arrange", "build", source, "--out", content, "--chart-only"}).status, 0);
    const std::string chartBytes = Read(content);
    EXPECT_EQ(arrange::test::ReadWithLibsmf({reinterpret_cast<const std::uint8_t*>(chartBytes.data()), chartBytes.size()})
                  .tracks.size(),
              2u);
}

TEST_F(ArrangeCommands, ABadSourceSaysWhereAndLeavesTheOldFileAlone) {
    std::string text = arrange::test::kFixtureSong;
    // Makes one note a quarter longer, so its bar holds 5 quarters where 4/4 allows 4. If the
    // fixture no longer held this text, find would return npos and replace would throw.
    text.replace(text.find("D5:4 |"), 6, "D5:5 |");
    const std::string source = Write("bad.arr", text);
    const std::string out = Write("song.mid", "the old file");
    const ToolRun run = RunWith({"arrange", "build", source, "--out", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "rr-tool: " + source + ":19: bar 4 of 'lead' holds 5 quarter notes; a bar of 4/4 holds 4\n");
    EXPECT_EQ(Read(out), "the old file");
    // The source and the old output, so the failed build left no temporary file either.
    EXPECT_EQ(FileCount(), 2u);

    const ToolRun unwritable = RunWith({"arrange", "build", Write("ok.arr", arrange::test::kFixtureSong), "--out",
                                        (dir_ / "missing" / "song.mid").string()});
    EXPECT_EQ(unwritable.status, 1);
    // The error names a path that starts with the output's own path plus .tmp-, so the command
    // fails on creating its temporary file beside the target. The folder missing does not exist.
    EXPECT_THAT(unwritable.err, HasSubstr("cannot create " + (dir_ / "missing" / "song.mid").string() + ".tmp-"));
}

TEST_F(ArrangeCommands, InfoListsPartsChartsAndOneChartNoteByNote) {
    const std::string source = Write("fixture.arr", arrange::test::kFixtureSong);
    const ToolRun info = RunWith({"arrange", "info", source});
    ASSERT_EQ(info.status, 0) << info.err;
    // 12 bars of 4 beats are 48 beats, and at 120 BPM a beat takes half a second, which gives 24.0
    // s.
    EXPECT_THAT(info.out, HasSubstr("tempo 120 BPM, 4/4, 12 bars, 3 sections played, 24.0 s"));
    EXPECT_THAT(info.out, HasSubstr("part lead"));
    EXPECT_THAT(info.out, HasSubstr("chart Advanced   keys 96-102"));

    const auto f = arrange::test::MakeSong(arrange::test::kFixtureSong);
    const ToolRun notes = RunWith({"arrange", "info", source, "--notes", "Easy"});
    ASSERT_EQ(notes.status, 0) << notes.err;
    // The listing has one line for each note, so counting line ends gives the number of notes. The
    // expected number comes from building the same source directly, where chart 1 is Easy.
    EXPECT_EQ(static_cast<std::size_t>(std::count(notes.out.begin(), notes.out.end(), '\n')), f.charts[1].notes.size());
    EXPECT_THAT(notes.out, HasSubstr("Verse      bar  1 beat 1"));

    const ToolRun wrong = RunWith({"arrange", "info", source, "--notes", "Hard"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_THAT(wrong.err, HasSubstr("--notes Hard: not a difficulty"));
}

TEST(ArrangeAndRenderHelp, EverySubcommandHasHelp) {
    // The first list spells out its type so that the element type can be deduced; the others then
    // convert to it.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"arrange", "--help"}, {"arrange", "build", "--help"},
                                                   {"arrange", "info", "--help"}, {"audio", "render", "--help"}}) {
        const ToolRun run = RunWith(args);
        EXPECT_EQ(run.status, 0) << args[1];
        EXPECT_THAT(run.out, HasSubstr("Usage"));
    }
}

}  // namespace
}  // namespace rr::tool
