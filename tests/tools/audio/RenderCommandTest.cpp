// rr-tool audio render: a two-bar song rendered through FluidSynth decodes with the engine's own
// Ogg reader and is not silent; the chart channel never sounds; the same MIDI gives the same
// bytes; a failed render leaves no file behind.

#include "engine/audio/AudioClip.h"
#include "tests/tools/ToolRun.h"
#include "tools/arrange/MidiWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rr::tool {
namespace {

using ::testing::HasSubstr;

// RR_TEST_DATA_DIR must expand to a string literal, because the path is joined to it at compile
// time.
const std::string kTwoBars = RR_TEST_DATA_DIR "/arrange/two_bars.arr";

// Gives each test a folder of its own, so Files() can compare the folder's whole content and catch
// anything a command leaves beside its output.
class RenderCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart, and the test's name
        // keeps the tests of one process apart.
        dir_ = std::filesystem::temp_directory_path() /
               ("rr-render-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Reads the file as raw bytes for comparison. A file that cannot be opened reads as an empty
    // string, so two missing files would compare equal; check the command's status first.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Sorted, because directory_iterator promises no order and the tests compare the list exactly.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

// Root mean square over both channels from `from` up to `to` seconds. The samples are interleaved
// stereo, so a frame's index is doubled: 3.0 s at 48000 Hz starts at sample 288000. The end is cut
// to the clip's length, a clip that ends before `from` gives 0, and the 1 keeps an empty range
// from dividing by zero.
double Rms(const engine::AudioClip& clip, double from, double to) {
    const auto first = static_cast<std::size_t>(from * clip.frequency()) * 2;
    const auto last = std::min(clip.data().size(), static_cast<std::size_t>(to * clip.frequency()) * 2);
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) sum += clip.data()[i] * clip.data()[i];
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, last - first)));
}

TEST_F(RenderCommand, TwoBarsDecodeWithTheEngineAndAreHeardFromStartToEnd) {
    ASSERT_EQ(RunWith({"arrange", "build", kTwoBars, "--out", Path("two.mid")}).status, 0);
    const ToolRun run = RunWith({"audio", "render", Path("two.mid"), Path("two.ogg")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("Rendered"));
    const auto clip = engine::AudioClip::Load(Path("two.ogg"));
    EXPECT_EQ(clip->frequency(), 48000);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_GE(clip->lengthSeconds(), 4.0);  // two bars at 120 BPM, then the ring-out (at most 3 s)
    EXPECT_LE(clip->lengthSeconds(), 7.1);
    EXPECT_GT(Rms(*clip, 0.0, 1.0), 0.02);
    // The last of the song's four seconds: eight beats of half a second each. Sound here shows
    // that the second bar was rendered too, not just the first.
    EXPECT_GT(Rms(*clip, 3.0, 4.0), 0.02);
    float peak = 0.0f;
    for (float s : clip->data()) peak = std::max(peak, std::fabs(s));
    // A peak of -1 dBFS is about 0.89, so the lower bound leaves wide room for what lossy coding
    // does to single samples.
    EXPECT_GT(peak, 0.5f);  // brought up to -1 dBFS
    EXPECT_LE(peak, 1.0f);
    EXPECT_EQ(Files(), (std::vector<std::string>{"two.mid", "two.ogg"}));

    // The same MIDI file gives the same bytes.
    ASSERT_EQ(RunWith({"audio", "render", Path("two.mid"), Path("again.ogg")}).status, 0);
    EXPECT_EQ(Read(Path("two.ogg")), Read(Path("again.ogg")));
}

// Channels count from 0 here, so 15 is the last of MIDI's sixteen. Controller 7 is the channel
// volume, set to its maximum, and the notes have full velocity, so silence cannot come from quiet
// input.
TEST_F(RenderCommand, TheChartChannelIsNeverHeard) {
    arrange::MidiTrack chart;
    chart.Controller(0, 15, 7, 127);  // even at full volume
    for (int key = 60; key < 65; ++key) {
        // The five notes start at ticks 600 to 640 and are all held until 960, so they overlap.
        chart.NoteOn(key * 10, 15, key, 127);
        chart.NoteOff(960, 15, key);
    }
    // The other track is empty, which leaves the chart's notes as the only possible source of
    // sound.
    const auto bytes = arrange::WriteMidiFile({arrange::MidiTrack(), chart}, 480);
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the command reads it.
    std::ofstream(Path("chart.mid"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                             static_cast<std::streamsize>(bytes.size()));
    ASSERT_EQ(RunWith({"audio", "render", Path("chart.mid"), Path("chart.ogg")}).status, 0);
    const auto clip = engine::AudioClip::Load(Path("chart.ogg"));
    float peak = 0.0f;
    for (float s : clip->data()) peak = std::max(peak, std::fabs(s));
    // 1e-4 is -80 dBFS: silence, with room for tiny coding residue.
    EXPECT_LT(peak, 1e-4f);
}

// Four renders fail for different reasons: bad input, no sound font, no output folder and a
// refused option. The folder is listed once, after the last, so a file left by any of them in it
// fails the test.
TEST_F(RenderCommand, AFailedRenderLeavesNoFile) {
    std::ofstream(Path("text.mid")) << "not a MIDI file";
    ToolRun run = RunWith({"audio", "render", Path("text.mid"), Path("out.ogg")});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("text.mid: cannot be rendered: Midi Failed to Load!: Not a valid midi file!"));

    ASSERT_EQ(RunWith({"arrange", "build", kTwoBars, "--out", Path("two.mid")}).status, 0);
    run = RunWith({"audio", "render", Path("two.mid"), Path("out.ogg"), "--soundfont", Path("none.sf2")});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("none.sf2: no such sound font"));

    // The error names a path ending in .tmp- and more, not the output itself: the command writes
    // under a temporary name first.
    run = RunWith({"audio", "render", Path("two.mid"), Path("missing/out.ogg")});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("cannot create " + Path("missing/out.ogg") + ".tmp-"));

    run = RunWith({"audio", "render", Path("two.mid"), Path("out.ogg"), "--quality", "2"});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(Files(), (std::vector<std::string>{"text.mid", "two.mid"}));
}

}  // namespace
}  // namespace rr::tool
