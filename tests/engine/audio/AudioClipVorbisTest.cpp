// AudioClip from Ogg Vorbis: a real file decodes to the tone it holds; a damaged one is refused.
//
// The fixture tests/data/audio/tone_440l_660r_22050.ogg (4.8 KB) is half a second of stereo at
// 22050 Hz, 440 Hz on the left and 660 Hz on the right, each at amplitude 0.5. Made with sox and
// oggenc (vorbis-tools 1.4.2):
//   sox -n -r 22050 -c 2 -b 16 tone.wav synth 0.5 sine 440 sine 660 vol 0.5
//   oggenc -Q -q 0 --discard-comments -o tone_440l_660r_22050.ogg tone.wav

#include "engine/audio/AudioClip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <algorithm>
#include <thread>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioError;
using ::testing::HasSubstr;

using Bytes = std::vector<std::uint8_t>;

const char* const kTone = RR_TEST_DATA_DIR "/audio/tone_440l_660r_22050.ogg";

Bytes ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

double Rms(const AudioClip& clip, int channel) {
    double sum = 0.0;
    for (int f = 0; f < clip.samples(); ++f) {
        const double s = clip.data()[static_cast<std::size_t>(f * clip.channels() + channel)];
        sum += s * s;
    }
    return std::sqrt(sum / clip.samples());
}

// Hz, from the rising zero crossings of one channel.
double Pitch(const AudioClip& clip, int channel) {
    int rising = 0;
    for (int f = 1; f < clip.samples(); ++f) {
        const float a = clip.data()[static_cast<std::size_t>((f - 1) * clip.channels() + channel)];
        const float b = clip.data()[static_cast<std::size_t>(f * clip.channels() + channel)];
        if (a < 0.0f && b >= 0.0f) ++rising;
    }
    return rising / clip.lengthSeconds();
}

// The Ogg page checksum, to damage a header while keeping its page valid.
std::uint32_t OggCrc(const std::uint8_t* page, std::size_t length) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= static_cast<std::uint32_t>(i >= 22 && i < 26 ? 0 : page[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

TEST(AudioClipVorbis, DecodesTheToneItHolds) {
    const auto clip = AudioClip::Load(kTone);
    EXPECT_EQ(clip->name(), "tone_440l_660r_22050");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->samples(), 11025, 64);
    EXPECT_NEAR(clip->length(), 0.5f, 0.005f);
    // Lossy at the lowest quality, but the tones are there, each on its own side.
    EXPECT_NEAR(Rms(*clip, 0), 0.5 / std::sqrt(2.0), 0.03);
    EXPECT_NEAR(Rms(*clip, 1), 0.5 / std::sqrt(2.0), 0.03);
    EXPECT_NEAR(Pitch(*clip, 0), 440.0, 8.0);
    EXPECT_NEAR(Pitch(*clip, 1), 660.0, 8.0);
}

TEST(AudioClipVorbis, RefusesDamagedFiles) {
    const Bytes good = ReadFile(kTone);
    ASSERT_GT(good.size(), 4000u);
    // The file's pages: identification header (58 bytes), comment and setup headers, audio.
    Bytes flippedSetup = good, flippedAudio = good, truncated(good.begin(), good.begin() + 2000);
    flippedSetup[1000] ^= 0x10;
    flippedAudio[good.size() - 300] ^= 0x01;
    Bytes notVorbis = good;  // a valid page whose packet is not a Vorbis identification header
    notVorbis[28 + 6] = 'x';  // "\x01vorbis" -> "\x01vorbix"
    const std::uint32_t crc = OggCrc(notVorbis.data(), 58);
    for (int i = 0; i < 4; ++i) notVorbis[22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
    Bytes junkAfter = good;
    junkAfter.insert(junkAfter.end(), {'j', 'u', 'n', 'k'});

    const struct {
        const char* label;
        const Bytes& file;
        const char* message;
    } cases[] = {
        {"setup header damaged", flippedSetup, "Ogg page 1 is damaged (checksum mismatch)"},
        {"audio damaged", flippedAudio, "Ogg page 2 is damaged (checksum mismatch)"},
        {"cut off mid-page", truncated, "Ogg page 1 is truncated"},
        {"not a Vorbis stream", notVorbis, "Ogg Vorbis stream cannot be opened"},
        {"junk after the last page", junkAfter, "Ogg page 3 is truncated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            (void)AudioClip::Decode("song", c.file);
            ADD_FAILURE() << "decoded";
        } catch (const AudioError& e) {
            EXPECT_THAT(e.what(), HasSubstr("audio clip 'song'"));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

// Any single damaged byte and any cut either throws AudioError or, for a cut at a page boundary,
// decodes what is there; the sanitizer builds catch any bad read on the way.
TEST(AudioClipVorbis, EveryDamageIsRefusedOrDecodedSafely) {
    const Bytes good = ReadFile(kTone);
    for (std::size_t at = 0; at < good.size(); at += 7) {
        Bytes bad = good;
        bad[at] ^= 0x5A;
        EXPECT_THROW((void)AudioClip::Decode("flip", bad), AudioError) << "byte " << at;
    }
    for (std::size_t size = 0; size < good.size(); size += 13) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        try {
            (void)AudioClip::Decode("cut", cut);
        } catch (const AudioError&) {
        }
    }
    for (const std::size_t boundary : {std::size_t{58}, std::size_t{3710}}) {
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(boundary));
        try {
            (void)AudioClip::Decode("cut", cut);
        } catch (const AudioError&) {
        }
    }
}

}  // namespace

namespace {

TEST(AudioClipOnDemand, KnowsItsFormatAtOnceAndDecodesTheSameSamplesOnFirstUse) {
    const Bytes file = ReadFile(kTone);
    const auto eager = AudioClip::Decode("tone", file);
    const auto lazy = AudioClip::DecodeOnDemand("tone", file);
    EXPECT_FALSE(lazy->decoded());
    EXPECT_EQ(lazy->channels(), eager->channels());
    EXPECT_EQ(lazy->frequency(), eager->frequency());
    EXPECT_EQ(lazy->samples(), eager->samples());
    const auto samples = lazy->data();
    EXPECT_TRUE(lazy->decoded());
    ASSERT_EQ(samples.size(), eager->data().size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), eager->data().begin()));
}

TEST(AudioClipOnDemand, DecodesOnceWhenManyThreadsAskAtOnce) {
    const auto lazy = AudioClip::DecodeOnDemand("tone", ReadFile(kTone));
    std::vector<std::thread> threads;
    std::vector<const float*> seen(4);
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { seen[i] = lazy->data().data(); });
    for (auto& t : threads) t.join();
    for (const float* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(AudioClipOnDemand, ADamagedOrEmptyFileIsRefusedWhenMade) {
    Bytes damaged = ReadFile(kTone);
    damaged[damaged.size() / 2] ^= 0x55;  // a page whose checksum no longer matches
    EXPECT_THROW(AudioClip::DecodeOnDemand("tone", damaged), AudioError);
    EXPECT_THROW(AudioClip::DecodeOnDemand("empty", {}), AudioError);
}

}  // namespace
