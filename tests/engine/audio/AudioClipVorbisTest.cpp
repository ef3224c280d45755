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
#include <span>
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

// The fixture's pages: identification header (58 bytes), comment and setup headers, audio.
constexpr std::size_t kPageStart[] = {0, 58, 3710};
constexpr std::size_t kPageLength[] = {58, 3652, 1096};
constexpr std::size_t kPageBody[] = {28, 42, 50};  // where each page's first packet starts, in the page

// Rewrites the checksum of page `page`, so that only what was changed in it is wrong.
void Reseal(Bytes& file, std::size_t pageStart, std::size_t pageLength) {
    const std::uint32_t crc = OggCrc(file.data() + pageStart, pageLength);
    for (std::size_t i = 0; i < 4; ++i) file[pageStart + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// `good` with `width` bytes at `at` in page `page` set to `value`, little-endian, the page resealed.
Bytes Edited(const Bytes& good, int page, std::size_t at, std::uint64_t value, int width) {
    Bytes file = good;
    const auto p = static_cast<std::size_t>(page);
    for (int i = 0; i < width; ++i)
        file[kPageStart[p] + at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    Reseal(file, kPageStart[p], kPageLength[p]);
    return file;
}

// Appends a page of the fixture's stream: `type` (0, or 4 for the last page), granule position,
// sequence number, segment table and body; sealed with its checksum.
void AppendPage(Bytes& file, const Bytes& good, std::uint8_t type, std::uint64_t granule, std::uint32_t sequence,
                std::span<const std::uint8_t> table, std::span<const std::uint8_t> body) {
    const std::size_t at = file.size();
    file.insert(file.end(), good.begin(), good.begin() + 27);  // "OggS", version, serial number
    file[at + 5] = type;
    for (std::size_t i = 0; i < 8; ++i) file[at + 6 + i] = static_cast<std::uint8_t>(granule >> (8 * i));
    for (std::size_t i = 0; i < 4; ++i) file[at + 18 + i] = static_cast<std::uint8_t>(sequence >> (8 * i));
    file[at + 26] = static_cast<std::uint8_t>(table.size());
    file.insert(file.end(), table.begin(), table.end());
    file.insert(file.end(), body.begin(), body.end());
    Reseal(file, at, file.size() - at);
}

// The fixture with its audio page split in two, the first ending at granule position 0 and the
// last at `frames`: the length a file states is its last granule position less its first audio
// page's, so a lie about it needs two audio pages.
Bytes WithStatedLength(const Bytes& good, std::uint64_t frames) {
    constexpr std::size_t kSegments = 23, kFirstSegments = 11;  // one packet each
    const std::span<const std::uint8_t> table(good.data() + kPageStart[2] + 27, kSegments);
    std::size_t firstBody = 0;
    for (std::size_t s = 0; s < kFirstSegments; ++s) firstBody += table[s];
    const std::span<const std::uint8_t> body(table.data() + kSegments, kPageLength[2] - 27 - kSegments);
    Bytes file(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(kPageStart[2]));
    AppendPage(file, good, 0, 0, 2, table.first(kFirstSegments), body.first(firstBody));
    AppendPage(file, good, 4, frames, 3, table.subspan(kFirstSegments), body.subspan(firstBody));
    return file;
}

// The fixture's identification page, then a page holding only `packet` (under 255 bytes).
Bytes WithSecondPacket(const Bytes& good, const std::string& packet) {
    Bytes file(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(kPageLength[0]));
    const std::uint8_t lacing = static_cast<std::uint8_t>(packet.size());
    AppendPage(file, good, 0, 0, 1, std::span(&lacing, 1),
               std::span(reinterpret_cast<const std::uint8_t*>(packet.data()), packet.size()));
    return file;
}

constexpr std::uint64_t kMaxFrames = 30 * 60 * 48000;  // of stereo: 30 minutes at 48 kHz

TEST(AudioClipVorbis, RefusesDamagedFiles) {
    const Bytes good = ReadFile(kTone);
    ASSERT_EQ(good.size(), kPageStart[2] + kPageLength[2]);
    Bytes flippedSetup = good, flippedAudio = good;
    flippedSetup[1000] ^= 0x10;
    flippedAudio[good.size() - 300] ^= 0x01;
    Bytes junkAfter = good;
    junkAfter.insert(junkAfter.end(), {'j', 'u', 'n', 'k'});
    const std::size_t setup = 168 - kPageStart[1];  // "\x05vorbis", a codebook count, then "BCV"
    const std::size_t rate = kPageBody[0] + 12, channels = kPageBody[0] + 11, version = kPageBody[0] + 7;

    const struct {
        const char* label;
        Bytes file;
        const char* message;
    } cases[] = {
        {"setup header damaged", flippedSetup, "Ogg page 1 is damaged (checksum mismatch)"},
        {"audio damaged", flippedAudio, "Ogg page 2 is damaged (checksum mismatch)"},
        {"cut off mid-page", Bytes(good.begin(), good.begin() + 2000), "Ogg page 1 is truncated"},
        {"junk after the last page", junkAfter, "Ogg page 3 is truncated"},
        {"a page missing", Edited(good, 2, 18, 3, 4), "Ogg page 2 is out of order (sequence number 3, 2 expected"},
        // "\x01vorbis" -> "\x01vorbix": a valid page whose packet is not a Vorbis header
        {"not a Vorbis stream", Edited(good, 0, kPageBody[0] + 6, 'x', 1),
         "Ogg Vorbis stream cannot be opened: the file holds no Vorbis stream"},
        {"zero channels", Edited(good, 0, channels, 0, 1), "Ogg page 0 holds a Vorbis header with 0 channels"},
        {"absurd sample rate", Edited(good, 0, rate, 0xFFFFFFFF, 4),
         "Ogg page 0 holds a Vorbis header with an impossible sample rate of 4294967295 Hz"},
        {"zero sample rate", Edited(good, 0, rate, 0, 4), "impossible sample rate of 0 Hz"},
        {"Vorbis version 1", Edited(good, 0, version, 1, 4), "Vorbis header of unsupported version 1"},
        {"setup header without its codebook sync", Edited(good, 1, setup + 8, 'X', 1),
         "Ogg Vorbis stream cannot be opened: a Vorbis header is invalid"},
        // Both made stb_vorbis shift a negative value and then crash freeing a comment list it
        // never allocated.
        {"comment header cut short", WithSecondPacket(good, std::string("\x03vorbis\0\0", 9)),
         "Ogg Vorbis stream cannot be opened: a Vorbis header is invalid"},
        {"comment header claiming 2^31 comments",
         WithSecondPacket(good, std::string("\x03vorbis\0\0\0\0\xFF\xFF\xFF\x7F", 15)),
         "Ogg Vorbis stream cannot be opened: a Vorbis header is invalid"},
        {"huge stated length", WithStatedLength(good, std::uint64_t{1} << 40),
         "Ogg Vorbis stream is too long to load: it states 1099511627776 frames of 2 channels, more than a clip "
         "may hold (30 minutes of 48 kHz stereo)"},
        {"stated length one frame over the limit", WithStatedLength(good, kMaxFrames + 1), "too long to load"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            (void)AudioClip::Decode("song", c.file);
            ADD_FAILURE() << "decoded";
        } catch (const AudioError& e) {
            EXPECT_THAT(e.what(), HasSubstr("audio clip 'song': "));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
        EXPECT_THROW((void)AudioClip::DecodeOnDemand("song", c.file), AudioError);
    }
}

// A stated length up to the limit makes a clip of that length at once, without decoding it.
TEST(AudioClipOnDemand, TakesAStatedLengthUpToTheLimit) {
    const Bytes good = ReadFile(kTone);
    EXPECT_EQ(AudioClip::DecodeOnDemand("tone", WithStatedLength(good, 11025), 0)->samples(), 11025);
    const auto longest = AudioClip::DecodeOnDemand("long", WithStatedLength(good, kMaxFrames), 0);
    EXPECT_EQ(longest->samples(), static_cast<int>(kMaxFrames));
    EXPECT_FALSE(longest->decoded());
}

// A chained file (one complete stream after another) plays its links in turn; links of different
// formats cannot make one clip.
TEST(AudioClipVorbis, ChainedLinksPlayInTurnWhenTheyShareAFormat) {
    const Bytes good = ReadFile(kTone);
    Bytes second = good;
    for (int page = 0; page < 3; ++page) second = Edited(second, page, 14, 0x12345678, 4);  // its own serial
    Bytes chain = good;
    chain.insert(chain.end(), second.begin(), second.end());
    const auto one = AudioClip::Decode("one", good);
    const auto two = AudioClip::Decode("two", chain);
    EXPECT_EQ(two->channels(), 2);
    EXPECT_EQ(two->frequency(), 22050);
    ASSERT_EQ(two->samples(), 2 * one->samples());
    const auto a = one->data(), b = two->data();
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin()));
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin() + static_cast<std::ptrdiff_t>(a.size())));
    EXPECT_EQ(AudioClip::DecodeOnDemand("two", chain, 0)->samples(), two->samples());

    const Bytes faster = Edited(second, 0, kPageBody[0] + 12, 44100, 4);
    Bytes mixed = good;
    mixed.insert(mixed.end(), faster.begin(), faster.end());
    try {
        (void)AudioClip::Decode("mixed", mixed);
        ADD_FAILURE() << "decoded";
    } catch (const AudioError& e) {
        EXPECT_THAT(e.what(), HasSubstr("audio clip 'mixed': Ogg Vorbis stream changes its channels or sample rate "
                                        "at chained link 1"));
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

// Streamed at the file's rate: the same samples as decoding whole, to 16-bit precision, whichever
// order the decoder is asked for them in (a start from the middle seeks there first).
TEST(AudioClipOnDemand, KnowsItsFormatAtOnceAndStreamsTheSameSamplesInAnyOrder) {
    const Bytes file = ReadFile(kTone);
    const auto eager = AudioClip::Decode("tone", file);
    const auto whole = eager->data();
    const auto channels = static_cast<std::size_t>(eager->channels());
    for (const std::int64_t firstAsked : {std::int64_t{0}, std::int64_t{eager->samples() / 2}, std::int64_t{eager->samples() - 3}}) {
        SCOPED_TRACE(firstAsked);
        const auto lazy = AudioClip::DecodeOnDemand("tone", file, 0);
        EXPECT_TRUE(lazy->streamed());
        EXPECT_FALSE(lazy->decoded());
        EXPECT_EQ(lazy->channels(), eager->channels());
        EXPECT_EQ(lazy->frequency(), eager->frequency());
        EXPECT_EQ(lazy->samples(), eager->samples());
        std::vector<float> part(4 * channels);
        lazy->ReadFrames(firstAsked, part);  // past the end reads as silence
        std::vector<float> all(whole.size());
        lazy->ReadFrames(0, all);
        EXPECT_TRUE(lazy->decoded());
        for (std::size_t i = 0; i < whole.size(); ++i)
            ASSERT_NEAR(all[i], whole[i], 0.6f / 32767.0f) << "sample " << i;
        for (std::size_t i = 0; i < part.size(); ++i) {
            const std::size_t at = static_cast<std::size_t>(firstAsked) * channels + i;
            EXPECT_EQ(part[i], at < all.size() ? all[at] : 0.0f) << "sample " << at;
        }
    }
}

TEST(AudioClipOnDemand, ReadersOnManyThreadsAtOnceSeeOneDecoding) {
    const auto lazy = AudioClip::DecodeOnDemand("tone", ReadFile(kTone), 0);
    const std::size_t size = static_cast<std::size_t>(lazy->samples()) * 2;
    std::vector<std::vector<float>> seen(4, std::vector<float>(size));
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&, i] { lazy->ReadFrames(0, seen[i]); });
    for (auto& t : threads) t.join();
    for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_THROW((void)lazy->data(), std::logic_error);
}

// At another output rate the stream is resampled as it decodes, to the same samples as resampling
// the whole decoded clip, and to the length the rates make.
TEST(AudioClipOnDemand, ResamplesToTheOutputRateAsItDecodes) {
    const Bytes file = ReadFile(kTone);
    const auto eager = AudioClip::Resampled(AudioClip::Decode("tone", file), 48000);
    const auto lazy = AudioClip::DecodeOnDemand("tone", file);
    EXPECT_EQ(lazy->frequency(), 48000);
    EXPECT_EQ(eager->frequency(), 48000);
    ASSERT_EQ(lazy->samples(), eager->samples());
    EXPECT_NEAR(lazy->lengthSeconds(), AudioClip::Decode("tone", file)->lengthSeconds(), 1.0 / 22050);
    std::vector<float> all(eager->data().size());
    lazy->ReadFrames(0, all);
    for (std::size_t i = 0; i < all.size(); ++i) ASSERT_NEAR(all[i], eager->data()[i], 0.6f / 32767.0f) << i;
}

TEST(AudioClipOnDemand, ADamagedOrEmptyFileIsRefusedWhenMade) {
    Bytes damaged = ReadFile(kTone);
    damaged[damaged.size() / 2] ^= 0x55;  // a page whose checksum no longer matches
    EXPECT_THROW(AudioClip::DecodeOnDemand("tone", damaged), AudioError);
    EXPECT_THROW(AudioClip::DecodeOnDemand("empty", {}), AudioError);
}

}  // namespace
