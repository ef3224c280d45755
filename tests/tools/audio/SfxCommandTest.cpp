// rr-tool audio sfx: the short sounds decode with the engine's own Ogg reader at about their
// stated lengths, below full scale, starting loud and fading to silence without a click; each has
// its own character; none is louder than the songs' music; the committed files are exactly what
// the command makes.

#include "engine/audio/AudioClip.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/ToolRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

const fs::path kCommitted = fs::path(RR_SOURCE_ASSETS_DIR) / "AssetBundle" / "Android" / "sounds";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Levels of both channels over [from, to) seconds of a clip.
struct Levels {
    double peak = 0.0;
    double rms = 0.0;
};
Levels Measure(const engine::AudioClip& clip, double from, double to) {
    const auto first = static_cast<std::size_t>(from * clip.frequency()) * 2;
    const auto last = std::min(clip.data().size(), static_cast<std::size_t>(to * clip.frequency()) * 2);
    Levels levels;
    for (std::size_t i = first; i < last; ++i) {
        levels.peak = std::max(levels.peak, static_cast<double>(std::fabs(clip.data()[i])));
        levels.rms += clip.data()[i] * clip.data()[i];
    }
    levels.rms = std::sqrt(levels.rms / static_cast<double>(std::max<std::size_t>(1, last - first)));
    return levels;
}

// Sign changes a second of the left channel: a rough measure of how high the sound is.
double Crossings(const engine::AudioClip& clip) {
    int count = 0;
    for (std::size_t i = 2; i < clip.data().size(); i += 2) count += (clip.data()[i] >= 0) != (clip.data()[i - 2] >= 0);
    return count / clip.lengthSeconds();
}

// Crossings a second of the left channel over [from, to) seconds.
double Crossings(const engine::AudioClip& clip, double from, double to) {
    const auto first = std::max<std::size_t>(2, static_cast<std::size_t>(from * clip.frequency()) * 2);
    const auto last = std::min(clip.data().size(), static_cast<std::size_t>(to * clip.frequency()) * 2);
    int count = 0;
    for (std::size_t i = first; i < last; i += 2) count += (clip.data()[i] >= 0) != (clip.data()[i - 2] >= 0);
    return count / (to - from);
}

// Separate strikes over [from, to) seconds: the left channel rising above `threshold` after at
// least 15 ms below it.
int Strikes(const engine::AudioClip& clip, double from, double to, float threshold) {
    const auto quiet = static_cast<std::size_t>(0.015 * clip.frequency());
    const auto first = static_cast<std::size_t>(from * clip.frequency());
    const auto last = std::min(clip.data().size() / 2, static_cast<std::size_t>(to * clip.frequency()));
    int count = 0;
    std::size_t sinceLoud = quiet;
    for (std::size_t i = first; i < last; ++i) {
        if (std::fabs(clip.data()[2 * i]) > threshold) {
            count += sinceLoud >= quiet;
            sinceLoud = 0;
        } else {
            ++sinceLoud;
        }
    }
    return count;
}

// How much the two channels differ, relative to the sound's level.
double Width(const engine::AudioClip& clip) {
    double difference = 0.0, sum = 0.0;
    for (std::size_t i = 0; i + 1 < clip.data().size(); i += 2) {
        difference += std::fabs(clip.data()[i] - clip.data()[i + 1]);
        sum += std::fabs(clip.data()[i]) + std::fabs(clip.data()[i + 1]);
    }
    return difference / std::max(sum, 1e-9);
}

const char* const kNames[] = {"ButtonTap",  "GemArrived", "GemExplode",  "WheelSpin", "NoteCaught",
                              "Landing",    "Death",      "StarReached", "Win"};

class SfxCommand : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<test::TempFolder>("sfx");
        run_ = std::make_unique<ToolRun>(RunWith({"audio", "sfx", "--out", folder_->path().string()}));
        if (run_->status == 0)
            for (const char* name : kNames)
                clips_[name] = engine::AudioClip::Load(folder_->path() / (std::string(name) + ".ogg"));
    }
    static void TearDownTestSuite() {
        clips_.clear();
        run_.reset();
        folder_.reset();
    }
    void SetUp() override { ASSERT_EQ(run_->status, 0) << run_->err; }

    static inline std::unique_ptr<test::TempFolder> folder_;
    static inline std::unique_ptr<ToolRun> run_;
    static inline std::map<std::string, std::shared_ptr<const engine::AudioClip>> clips_;
};

TEST_F(SfxCommand, EachSoundIsAboutItsLengthBelowFullScaleAndFadesToSilence) {
    const struct {
        const char* name;
        double seconds;
        double fade;  ///< how much louder the first quarter is than the last
    } sounds[] = {{"ButtonTap", 0.060, 8.0}, {"GemArrived", 0.150, 8.0}, {"GemExplode", 0.600, 8.0},
                  {"WheelSpin", 3.5, 4.0},   {"NoteCaught", 0.120, 8.0}, {"Landing", 0.160, 8.0},
                  {"Death", 0.900, 4.0},     {"StarReached", 0.700, 4.0}, {"Win", 1.400, 4.0}};
    for (const auto& s : sounds) {
        SCOPED_TRACE(s.name);
        const engine::AudioClip& clip = *clips_.at(s.name);
        EXPECT_EQ(clip.channels(), 2);
        EXPECT_EQ(clip.frequency(), 48000);
        EXPECT_NEAR(clip.lengthSeconds(), s.seconds, 0.1 * s.seconds);
        const Levels whole = Measure(clip, 0.0, s.seconds);
        EXPECT_LT(whole.peak, 0.95) << "below 0 dBFS, with room";
        EXPECT_GT(whole.peak, 0.25) << "loud enough to be heard (above -12 dBFS)";
        // Loud at the strike, dying away, and no click where it is cut off.
        const Levels start = Measure(clip, 0.0, 0.25 * s.seconds);
        const Levels end = Measure(clip, 0.75 * s.seconds, s.seconds);
        EXPECT_GT(start.rms, s.fade * end.rms);
        EXPECT_LT(Measure(clip, s.seconds - 0.003, s.seconds).peak, 0.01);
        EXPECT_THAT(run_->out, HasSubstr(std::string(s.name) + ".ogg " +
                                         std::to_string(static_cast<int>(std::lround(s.seconds * 1000))) + " ms"));
    }
    EXPECT_THAT(run_->out, HasSubstr("9 sounds in " + folder_->path().string() + ": 9 written"));
}

TEST_F(SfxCommand, TheSoundsHaveTheirOwnCharacter) {
    const auto& tap = *clips_.at("ButtonTap");
    const auto& chime = *clips_.at("GemArrived");
    const auto& burst = *clips_.at("GemExplode");
    // A low pop under 1 kHz; a chime up near E6 (1319 Hz: about 2600 crossings a second); the burst's
    // noise and sparkles higher still.
    EXPECT_LT(Crossings(tap), 1200.0);
    EXPECT_NEAR(Crossings(chime), 2 * 1318.5, 400.0);
    EXPECT_GT(Crossings(burst), Crossings(chime));
    // The tap is centred; the burst spreads across the speakers.
    EXPECT_LT(Width(tap), 0.02);
    EXPECT_GT(Width(burst), 0.3);
}

TEST_F(SfxCommand, TheLevelsSoundsMoveTheWayTheirEventsDo) {
    // The wheel's clicks slow down as it runs out: many in its first second, few after.
    const auto& wheel = *clips_.at("WheelSpin");
    const int early = Strikes(wheel, 0.0, 1.0, 0.02f);
    EXPECT_GE(early, 10);
    EXPECT_LT(Strikes(wheel, 1.5, 3.5, 0.02f), early / 2);
    // The death's tone falls, the star's chime rises.
    const auto& death = *clips_.at("Death");
    EXPECT_GT(Crossings(death, 0.0, 0.3), 2.0 * Crossings(death, 0.6, 0.85));
    const auto& star = *clips_.at("StarReached");
    EXPECT_LT(Crossings(star, 0.01, 0.05), Crossings(star, 0.20, 0.30));
    // The pluck is bright (up near C6), the landing a low thud, far under it.
    EXPECT_GT(Crossings(*clips_.at("NoteCaught")), 1500.0);
    EXPECT_LT(Crossings(*clips_.at("Landing")), 0.5 * Crossings(*clips_.at("NoteCaught")));
}

TEST_F(SfxCommand, NoSoundIsLouderThanTheMusicsPeak) {
    // The quietest peak among the built songs' music.
    const fs::path songs = fs::path(RR_BUILT_ASSETS_DIR) / "AssetBundle" / "Android" / "songs" / "songsettings";
    double musicPeak = 1.0;
    int songCount = 0;
    for (const auto& entry : fs::directory_iterator(songs)) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with("Music.ogg")) continue;
        const auto music = engine::AudioClip::Load(entry.path());
        musicPeak = std::min(musicPeak, Measure(*music, 0.0, music->lengthSeconds()).peak);
        ++songCount;
    }
    ASSERT_GT(songCount, 0) << "no built music in " << songs;
    RecordProperty("musicPeakDbfs", std::to_string(20.0 * std::log10(musicPeak)));
    for (const char* name : kNames) {
        const engine::AudioClip& clip = *clips_.at(name);
        const double peak = Measure(clip, 0.0, clip.lengthSeconds()).peak;
        RecordProperty(std::string(name) + "PeakDbfs", std::to_string(20.0 * std::log10(peak)));
        EXPECT_LT(peak, musicPeak) << name;
    }
}

TEST_F(SfxCommand, TheCommittedSoundsAreByteForByteWhatTheCommandMakes) {
    for (const char* name : kNames) {
        const std::string file = std::string(name) + ".ogg";
        EXPECT_TRUE(Read(kCommitted / file) == Read(folder_->path() / file))
            << kCommitted / file << " differs from what the command makes; make it again with: rr-tool audio sfx --out "
            << kCommitted.string();
    }
    // Made again: the same bytes, and the files are left alone.
    const ToolRun again = RunWith({"audio", "sfx", "--out", folder_->path().string()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_THAT(again.out, HasSubstr("9 sounds in " + folder_->path().string() + ": 0 written, 9 unchanged"));
}

TEST(SfxCommandFailure, AFolderThatCannotBeMadeIsAnError) {
    test::TempFolder folder("sfx-bad");
    std::ofstream(folder.path() / "taken") << "a file";
    const ToolRun run = RunWith({"audio", "sfx", "--out", (folder.path() / "taken" / "sounds").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("cannot make the folder"));
}

}  // namespace
}  // namespace rr::tool
