// The onset search on made-up recordings: plays of a sound at known frames and gains, under noise
// and beside another sound, are found exactly and nothing else is; the music comes out block by
// block through a fade, and a wrongly placed song does not; rr-tool audio find-onsets reads both raw
// formats and refuses a file of partial frames.

#include "engine/audio/AudioClip.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/ToolRun.h"
#include "tools/audio/OnsetSearch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A 20 ms pluck: a decaying 2 kHz tone with a touch of a fifth above.
std::vector<float> Pluck(int rate = 48000) {
    // A fiftieth of a second: 960 samples at 48 kHz.
    std::vector<float> s(static_cast<std::size_t>(rate / 50));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The decay reaches exp(-3), about 0.05, after 20 ms, so the sound is nearly gone where it
        // is cut.
        s[i] = static_cast<float>(std::exp(-t * 150.0) *
                                  (std::sin(2 * std::numbers::pi * 2000 * t) + 0.4 * std::sin(2 * std::numbers::pi * 3000 * t)));
    }
    return s;
}

// A 30 ms upward sweep, a sound unlike the pluck.
std::vector<float> Sweep(int rate = 48000) {
    std::vector<float> s(static_cast<std::size_t>(rate * 3 / 100));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The phase 500t + 40000t² means a frequency of 500 + 80000t: from 500 Hz up to 2900 Hz at
        // 30 ms. It crosses the pluck's 2 kHz on the way, so the two sounds share some of their
        // spectrum.
        s[i] = static_cast<float>(0.8 * std::sin(2 * std::numbers::pi * (500 * t + 40000 * t * t)));
    }
    return s;
}

// Mixes a sound in at sample `at`, which must not be negative, and drops whatever would run past
// the end of the signal. The index counts samples, so it equals a frame only in mono.
void Add(std::vector<float>& signal, const std::vector<float>& sound, std::int64_t at, float gain) {
    for (std::size_t i = 0; i < sound.size() && static_cast<std::size_t>(at) + i < signal.size(); ++i)
        signal[static_cast<std::size_t>(at) + i] += gain * sound[i];
}

TEST(OnsetSearch, FindsEveryPlayUnderNoiseAndBesideAnotherSound) {
    const std::vector<float> pluck = Pluck();
    // The plays are listed by frame because the results are compared by index. The third starts at
    // 9980, 20 frames after the 960-frame pluck at 9000 ends; the last has only 500 of its 960
    // frames before the recording stops at 48000.
    struct Play {
        std::int64_t at;
        float gain;
    };
    // Loud, quiet, right after another, and cut off by the end of the recording.
    const std::vector<Play> plays = {{1000, 1.0f}, {9000, 0.3f}, {9000 + 960 + 20, 0.8f}, {47500, 0.6f}};
    std::vector<float> signal(48000);
    // A fixed seed repeats the same noise on every run, so a failure can be reproduced.
    std::mt19937 random(5);
    std::normal_distribution<float> noise(0.0f, 0.02f);
    for (float& s : signal) s = noise(random);
    for (const Play& p : plays) Add(signal, pluck, p.at, p.gain);
    // The sweep is a decoy: if it were taken for a pluck, the count below would be off by one.
    Add(signal, Sweep(), 30000, 1.0f);

    const std::vector<Onset> found = FindOnsets(signal, pluck);
    // Has to stop the test on a mismatch, since the loop indexes both lists.
    ASSERT_EQ(found.size(), plays.size());
    for (std::size_t i = 0; i < plays.size(); ++i) {
        EXPECT_EQ(found[i].frame, plays[i].at) << "play " << i;
        EXPECT_GT(found[i].score, 0.7) << "play " << i;
    }
    EXPECT_TRUE(FindOnsets(std::vector<float>(4000, 0.0f), pluck).empty());  // silence is not a sound
}

// Lays a known stereo song under a fade, adds a quiet click, then takes out the song and the click
// in turn. What remains should be almost nothing; the same song removed from the wrong place
// should leave plenty.
TEST(OnsetSearch, TakesTheMusicOutThroughAFadeButNotWhenMisplaced) {
    const int channels = 2, block = 256;
    // 20000 interleaved stereo frames. Left and right carry different tones, so mixing up the
    // channels would leave music behind.
    std::vector<float> music(2 * 20000);
    for (std::size_t f = 0; f < music.size() / 2; ++f) {
        const double t = static_cast<double>(f) / 48000;
        music[2 * f] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * t) + 0.2 * std::sin(2 * std::numbers::pi * 1250 * t));
        music[2 * f + 1] = static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * 660 * t));
    }
    const std::int64_t start = 1000;
    // Builds a recording with the song starting at frame musicAt. Its 22000 frames leave room for
    // the song from frame 1000 or 1003.
    const auto recorded = [&](std::int64_t musicAt) {
        std::vector<float> r(2 * 22000, 0.0f);
        for (std::size_t i = 0; i < music.size(); ++i) {
            const std::int64_t frame = musicAt + static_cast<std::int64_t>(i / 2);
            // The integer division holds the gain steady within each 256-frame block of the
            // recording, counted from its frame 0 and not from the song's start. It falls from
            // 0.78 in block 3, where the song starts, to about 0.25 in block 82, where it ends.
            const float gain = 0.8f - 0.6f * static_cast<float>(frame / block) / 90.0f;  // a fade, block by block
            r[static_cast<std::size_t>(frame) * 2 + i % 2] += gain * music[i];
        }
        return r;
    };
    std::vector<float> recording = recorded(start);
    const std::vector<float> mono = Pluck();
    std::vector<float> click(mono.size() * 2);
    // The same pluck in both channels, at a tenth of its level, so it is quiet beside the song.
    for (std::size_t i = 0; i < mono.size(); ++i) click[2 * i] = click[2 * i + 1] = 0.1f * mono[i];
    for (std::size_t i = 0; i < click.size(); ++i) recording[2 * 12000 + i] += click[i];

    // The song is taken out of the recording in place. The click is still in there, so the bound
    // allows for a small remainder.
    const double left = RemoveMusic(recording, channels, music, start, block);
    EXPECT_LT(left, 0.01);
    // Gain 1, because click already holds the pluck scaled to 0.1.
    RemoveSound(recording, channels, click, 12000, 1.0f);
    // The largest sample of either channel, so even a short leftover counts, where an average
    // would hide it.
    float worst = 0.0f;
    for (float s : recording) worst = std::max(worst, std::abs(s));
    EXPECT_LT(worst, 2e-3f) << "what is left once the song and the click are out";

    // A fresh recording, since the first was changed in place. Three frames are 28 degrees of
    // phase at 1250 Hz, so no gain can cancel that tone: nearly half its amplitude remains at
    // best.
    std::vector<float> misplaced = recorded(start + 3);
    EXPECT_GT(RemoveMusic(misplaced, channels, music, start, block), 0.05) << "a song three frames off stays in";
}

// Writes one recording in each raw format, runs the command on it and looks for the two known
// onsets in the printed text, then checks the error for a file of broken length.
TEST(FindOnsetsCommand, ReadsBothFormatsAndRefusesPartialFrames) {
    test::TempFolder folder("find-onsets");
    const fs::path sound = fs::path(RR_SOURCE_ASSETS_DIR) / "AssetBundle" / "Android" / "sounds" / "NoteCaught.ogg";
    const auto clip = engine::AudioClip::Load(sound);
    // Rendered at the rate and channel count later passed to the command, so the plays in the
    // recording match what it is told to expect.
    const std::vector<float> played = RenderAsMixed(*clip, 32000, 1);
    std::vector<float> recording(32000, 0.0f);
    for (std::int64_t at : {3000, 20000}) Add(recording, played, at, 0.7f);

    for (const std::string format : {"f32", "s16"}) {
        const fs::path raw = folder.path() / (format + ".raw");
        std::ofstream out(raw, std::ios::binary);
        for (float s : recording) {
            if (format == "f32") {
                out.write(reinterpret_cast<const char*>(&s), 4);
            } else {
                // Full scale 1.0 becomes 32767, and rounding to the nearest step keeps the error
                // within half a step.
                const auto v = static_cast<std::int16_t>(std::lround(s * 32767.0f));
                out.write(reinterpret_cast<const char*>(&v), 2);
            }
        }
        // Closing flushes the stream; otherwise the command could read a file that lacks its last
        // samples.
        out.close();
        const ToolRun run = RunWith({"audio", "find-onsets", raw.string(), "--format", format, "--rate", "32000",
                                     "--channels", "1", sound.string()});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_THAT(run.out, HasSubstr("NoteCaught: 2 onsets")) << format;
        // Frames are turned into seconds at the given rate: 3000 / 32000 = 0.09375, printed as
        // 0.0938, and 20000 / 32000 = 0.625.
        EXPECT_THAT(run.out, HasSubstr("      3000     0.0938 s")) << run.out;
        EXPECT_THAT(run.out, HasSubstr("     20000     0.6250 s")) << run.out;
    }

    const fs::path odd = folder.path() / "odd.raw";
    // Six bytes, while a frame of two 4-byte floats takes eight. The unnamed stream closes at the
    // end of the statement, so the file is complete before the command runs.
    std::ofstream(odd, std::ios::binary) << "abcdef";
    const ToolRun run = RunWith({"audio", "find-onsets", odd.string(), "--format", "f32", "--channels", "2", sound.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("not a whole number of 8-byte frames"));
}

}  // namespace
}  // namespace rr::tool
