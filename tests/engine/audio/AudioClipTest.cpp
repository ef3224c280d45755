// AudioClip from PCM, from WAV bytes and from files: the formats the reader takes, and the bad
// files it must refuse with a clear message (and without reading past the bytes it was given).

#include "engine/audio/AudioClip.h"

#include "tests/engine/audio/WavBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioError;
using namespace rr::test::wav;
using ::testing::FloatEq;
using ::testing::HasSubstr;
using ::testing::Pointwise;

// The lowest 32-bit sample; divided by 2^31 it gives exactly -1.0.
constexpr int kMin32 = std::numeric_limits<std::int32_t>::min();

// One file and what it must decode to. The frame count is worked out from `samples`, so its size
// has to be a multiple of `channels`, and `channels` must not be 0.
struct WavCase {
    const char* label;
    Bytes file;
    int channels;
    int frequency;
    std::vector<float> samples;  // interleaved, as decoded
};

// Integer samples are divided by half their range, so the lowest value gives -1.0 and the highest
// stays just under 1.0: 16-bit 32767 becomes 32767/32768. 8-bit samples are unsigned with silence
// at 128, so 64 becomes (64 - 128) / 128 = -0.5. Float samples keep their value, even 1.5, which
// lies outside the usual range.
TEST(AudioClipWav, DecodesEveryFormat) {
    // The arguments of Fmt run format tag (1 integer, 3 float), channels, rate, bits. In the row
    // with 24 valid bits in 32, the scale follows the 32-bit container: 2^30 / 2^31 = 0.5. In the
    // partial-frame row, three 16-bit values make one stereo frame and the odd one is left out.
    // The rows with a wrong RIFF size show that this field must not decide where reading stops.
    const std::vector<WavCase> cases{
        {"8-bit mono", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 8)), Chunk("data", Bytes{0, 64, 128, 255})}), 1, 8000,
         {-1.0f, -0.5f, 0.0f, 127.0f / 128.0f}},
        {"16-bit stereo", Riff({Chunk("fmt ", Fmt(1, 2, 44100, 16)), Chunk("data", Le16s({-32768, 32767, 0, 16384}))}),
         2, 44100, {-1.0f, 32767.0f / 32768.0f, 0.0f, 0.5f}},
        {"24-bit mono",
         Riff({Chunk("fmt ", Fmt(1, 1, 48000, 24)), Chunk("data", Le24s({-8388608, 8388607, 4194304, -1}))}), 1, 48000,
         {-1.0f, 8388607.0f / 8388608.0f, 0.5f, -1.0f / 8388608.0f}},
        {"32-bit integer mono",
         Riff({Chunk("fmt ", Fmt(1, 1, 22050, 32)), Chunk("data", Le32s({kMin32, 1 << 30, -(1 << 30), 0}))}), 1, 22050,
         {-1.0f, 0.5f, -0.5f, 0.0f}},
        {"32-bit float stereo",
         Riff({Chunk("fmt ", Fmt(3, 2, 48000, 32)), Chunk("data", Floats({0.25f, -1.0f, 1.5f, 0.0f}))}), 2, 48000,
         {0.25f, -1.0f, 1.5f, 0.0f}},
        {"64-bit float mono", Riff({Chunk("fmt ", Fmt(3, 1, 32000, 64)), Chunk("data", Doubles({0.125, -0.75}))}), 1,
         32000, {0.125f, -0.75f}},
        {"three channels", Riff({Chunk("fmt ", Fmt(1, 3, 16000, 16)), Chunk("data", Le16s({8192, -8192, 16384}))}), 3,
         16000, {0.25f, -0.25f, 0.5f}},
        {"extensible 16-bit PCM",
         Riff({Chunk("fmt ", FmtExtensible(1, 2, 44100, 16)), Chunk("data", Le16s({16384, -16384}))}), 2, 44100,
         {0.5f, -0.5f}},
        {"extensible 24 valid bits in 32",
         Riff({Chunk("fmt ", FmtExtensible(1, 1, 96000, 32, 24)), Chunk("data", Le32s({1 << 30}))}), 1, 96000, {0.5f}},
        {"extensible float", Riff({Chunk("fmt ", FmtExtensible(3, 1, 48000, 32)), Chunk("data", Floats({-0.375f}))}), 1,
         48000, {-0.375f}},
        {"extra chunks, data before fmt",
         Riff({Chunk("LIST", Bytes(10, 'x')), Chunk("data", Le16s({100, -100})), Chunk("fact", Le32s({2})),
               Chunk("fmt ", Fmt(1, 1, 11025, 16))}),
         1, 11025, {100.0f / 32768.0f, -100.0f / 32768.0f}},
        {"odd chunk before data is padded",
         Riff({Chunk("fmt ", Fmt(1, 1, 8000, 8)), Chunk("junk", Bytes{1, 2, 3}), Chunk("data", Bytes{192})}), 1, 8000,
         {0.5f}},
        {"odd data chunk, then another chunk",
         Riff({Chunk("fmt ", Fmt(1, 1, 8000, 8)), Chunk("data", Bytes{0, 128, 192}), Chunk("LIST", Bytes(4, 'y'))}), 1,
         8000, {-1.0f, 0.0f, 0.5f}},
        {"partial last frame is dropped",
         Riff({Chunk("fmt ", Fmt(1, 2, 8000, 16)), Chunk("data", Le16s({16384, 16384, 100}))}), 2, 8000, {0.5f, 0.5f}},
        {"RIFF size left unset by a streaming writer",
         Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("data", Le16s({-16384}))}, 0xFFFFFFFF), 1, 8000, {-0.5f}},
        {"RIFF size of 0 from a writer that never came back to it",
         Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("data", Le16s({-16384}))}, 0), 1, 8000, {-0.5f}},
        {"RIFF size of 2, too small to hold WAVE",
         Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("data", Le16s({-16384}))}, 2), 1, 8000, {-0.5f}},
        {"empty data", Riff({Chunk("fmt ", Fmt(1, 2, 44100, 16)), Chunk("data", Bytes{})}), 2, 44100, {}},
    };
    for (const WavCase& c : cases) {
        // Adds the row's label to a failure, which would otherwise show only the shared line in
        // the loop.
        SCOPED_TRACE(c.label);
        const auto clip = AudioClip::Decode("tone", c.file);
        EXPECT_EQ(clip->name(), "tone");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.frequency);
        // Samples are counted per channel: the 16-bit stereo row has 4 values, so 2 frames.
        const int frames = static_cast<int>(c.samples.size()) / c.channels;
        EXPECT_EQ(clip->samples(), frames);
        EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(frames) / static_cast<float>(c.frequency));
        // Pointwise also compares the sizes, so extra or lost samples fail here too. FloatEq
        // allows a few units in the last place for rounding.
        EXPECT_THAT(std::vector<float>(clip->data().begin(), clip->data().end()), Pointwise(FloatEq(), c.samples));
    }
}

// RIFF chunks are padded to an even length, but some files end right after an odd last chunk. Here
// the three data bytes are the end of the file, and all three must still be decoded.
TEST(AudioClipWav, OddLastChunkWithoutItsPadByteIsAccepted) {
    Bytes file = Riff({Chunk("fmt ", Fmt(1, 1, 8000, 8)), Chunk("data", Bytes{64, 192, 128})});
    file.pop_back();  // the pad byte
    const auto clip = AudioClip::Decode("short", file);
    EXPECT_EQ(clip->samples(), 3);
}

// A file that must be refused. `message` is the part of the error that tells this fault from the
// others, so a file refused for another reason fails the test.
struct BadCase {
    const char* label;
    Bytes file;
    const char* message;  // a part of the error text
};

TEST(AudioClipWav, RefusesMalformedFilesWithAClearMessage) {
    // Valid parts shared by the rows below, so that the part a row replaces is what gets it
    // refused. The data is one 16-bit stereo frame, 4 bytes.
    const Bytes fmt16 = Chunk("fmt ", Fmt(1, 2, 44100, 16));
    const Bytes data4 = Chunk("data", Le16s({1, 2}));
    Bytes extensibleOther = FmtExtensible(1, 2, 44100, 16);
    // The sub-format GUID starts at byte 24 of the chunk and its first two bytes carry the format
    // tag. Byte 30 lies past them, so the tag still says PCM and a reader that looked at the tag
    // alone would accept the file.
    extensibleOther[30] = 0x11;  // a GUID that is not the standard PCM one
    Bytes extensibleShort = FmtExtensible(1, 2, 44100, 16);
    // Long enough for the 16 basic bytes but ending 6 bytes into the GUID, so it reaches a later
    // check than the 10-byte chunk below.
    extensibleShort.resize(30);
    // A last argument to Chunk replaces the true size in its header, and one to Fmt the block
    // align. The 12-bit row passes a block align of 2, so that its bit depth is what gets refused,
    // while 3 is wrong for 16-bit stereo, which needs 2 x 2 = 4. A chunk size of 0xFFFFFFFF would
    // wrap a 32-bit offset if added to it, so sizes have to be compared with the bytes left. 1e300
    // is finite as a double and becomes infinite only as a float.
    const std::vector<BadCase> cases{
        {"empty", Bytes{}, "empty"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not an OGG Vorbis or WAV file"},
        {"header cut short", Bytes{'R', 'I', 'F', 'F', 8, 0, 0}, "header is truncated"},
        {"RIFF but not WAVE", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF/WAVE file"},
        {"big-endian", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "RIFX"},
        {"no fmt chunk", Riff({data4}), "no 'fmt ' chunk"},
        {"no data chunk", Riff({fmt16}), "no 'data' chunk"},
        {"fmt chunk too small", Riff({Chunk("fmt ", Bytes(10, 0)), data4}), "'fmt ' chunk is truncated"},
        {"ADPCM", Riff({Chunk("fmt ", Fmt(2, 2, 44100, 4, 2048)), data4}), "unsupported format tag 0x0002"},
        {"mu-law", Riff({Chunk("fmt ", Fmt(7, 1, 8000, 8)), data4}), "unsupported format tag 0x0007"},
        {"12-bit PCM", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 12, 2)), data4}), "unsupported 12-bit integer"},
        {"16-bit float", Riff({Chunk("fmt ", Fmt(3, 1, 8000, 16)), data4}), "unsupported 16-bit float"},
        {"zero channels", Riff({Chunk("fmt ", Fmt(1, 0, 44100, 16, 0)), data4}), "0 channels"},
        {"zero rate", Riff({Chunk("fmt ", Fmt(1, 2, 0, 16)), data4}), "sample rate of 0 Hz"},
        {"block align wrong", Riff({Chunk("fmt ", Fmt(1, 2, 44100, 16, 3)), data4}), "block align 3"},
        {"data larger than the file", Riff({fmt16, Chunk("data", Le16s({1, 2}), 4000)}),
         "chunk 'data' (4000 bytes) is larger than the file (4 bytes left)"},
        {"other chunk larger than the file", Riff({fmt16, Chunk("LIST", Bytes(2, 0), 0x7FFFFFF0), data4}),
         "chunk 'LIST'"},
        {"chunk size near 4 GiB", Riff({fmt16, Chunk("data", Bytes{}, 0xFFFFFFFF)}), "larger than the file"},
        {"extensible sub-format unknown", Riff({Chunk("fmt ", extensibleOther), data4}), "sub-format"},
        {"extensible fmt cut short", Riff({Chunk("fmt ", extensibleShort), data4}),
         "extensible 'fmt ' chunk is truncated"},
        {"extensible valid bits above the container",
         Riff({Chunk("fmt ", FmtExtensible(1, 1, 8000, 16, 20)), data4}), "20 valid bits in a 16-bit sample"},
        {"float NaN", Riff({Chunk("fmt ", Fmt(3, 1, 8000, 32)), Chunk("data", Floats({0.5f, std::nanf("")}))}),
         "sample 1 is not a finite number"},
        {"float infinity",
         Riff({Chunk("fmt ", Fmt(3, 1, 8000, 32)), Chunk("data", Floats({std::numeric_limits<float>::infinity()}))}),
         "sample 0 is not a finite number"},
        {"double beyond a float's range", Riff({Chunk("fmt ", Fmt(3, 1, 8000, 64)), Chunk("data", Doubles({1e300}))}),
         "sample 0 is not a finite number"},
        {"Ogg capture pattern then junk", Bytes{'O', 'g', 'g', 'S', 0, 2, 0, 0}, "Ogg page 0 is truncated"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            (void)AudioClip::Decode("bad", c.file);
            // Reached only when Decode returns; an exception of another type passes the catch and
            // fails the test as well.
            ADD_FAILURE() << "decoded";
        } catch (const AudioError& e) {
            // The clip's name has to be in the message, so that a log shows which asset is bad.
            EXPECT_THAT(e.what(), HasSubstr("audio clip 'bad'"));
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

// Every prefix of a file with several chunks either decodes or is refused; the sanitizer builds
// catch any read past the end.
TEST(AudioClipWav, EveryTruncationDecodesOrThrows) {
    // The odd chunk lengths put cuts on pad bytes as well as inside headers and data. Five 24-bit
    // values are 15 bytes: two stereo frames of 6 and 3 bytes over, so the partial-frame path runs
    // too.
    const Bytes file = Riff({Chunk("LIST", Bytes(5, 'x')), Chunk("fmt ", FmtExtensible(1, 2, 44100, 24)),
                             Chunk("data", Le24s({1, -1, 100000, -100000, 7})), Chunk("junk", Bytes(3, 0))});
    int decoded = 0;
    // Runs from the empty file up to and including the whole one.
    for (std::size_t size = 0; size <= file.size(); ++size) {
        // Each prefix is copied into its own buffer, so a read past its end leaves the allocation
        // and a sanitizer can see it. A view into `file` would hide such a read, as the bytes
        // after the cut would still be there.
        const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
        try {
            (void)AudioClip::Decode("cut", prefix);
            ++decoded;
        } catch (const AudioError&) {
        }
    }
    // Without this, a reader that refused every prefix would pass.
    EXPECT_GT(decoded, 0);  // the whole file, and the cuts inside the trailing chunk
}

TEST(AudioClip, FromPcmKeepsTheSamplesAndChecksTheShape) {
    // Six interleaved values in 2 channels are 3 frames, and at 3 Hz they last exactly one second.
    const auto clip = AudioClip::FromPcm("beep", {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, 2, 3);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_EQ(clip->samples(), 3);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    // Index 5 is frame 2, channel 1: 2 x 2 + 1.
    EXPECT_FLOAT_EQ(clip->data()[5], 0.6f);

    // Zero channels must be caught before the whole-frame check, which divides by the channel
    // count. In the last row, 3 samples over 2 channels leave one over.
    const struct {
        std::vector<float> samples;
        int channels, frequency;
        const char* message;
    } bad[] = {
        {{0.0f}, 0, 44100, "at least one channel"},
        {{0.0f}, 1, 0, "sample rate above 0 Hz"},
        {{0.0f, 0.0f, 0.0f}, 2, 44100, "3 samples do not make whole frames of 2 channels"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.message);
        try {
            (void)AudioClip::FromPcm("pcm", b.samples, b.channels, b.frequency);
            ADD_FAILURE() << "made a clip";
        } catch (const AudioError& e) {
            EXPECT_THAT(e.what(), HasSubstr("audio clip 'pcm'"));
            EXPECT_THAT(e.what(), HasSubstr(b.message));
        }
    }
}

TEST(AudioClip, LoadNamesTheClipAfterTheFile) {
    // The folder has a fixed name, so one left by an earlier run is used again and jump.wav in it
    // is overwritten.
    const auto dir = std::filesystem::path(::testing::TempDir()) / "rr-audio-load";
    std::filesystem::create_directories(dir);
    const Bytes file = Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("data", Le16s({16384, -16384}))});
    {
        // The inner block closes the stream, which flushes it; without that Load could find an
        // empty or partial file.
        std::ofstream out(dir / "jump.wav", std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    const auto clip = AudioClip::Load(dir / "jump.wav");
    // The name is the file name without its folder or extension.
    EXPECT_EQ(clip->name(), "jump");
    EXPECT_EQ(clip->samples(), 2);

    // What cannot be read as a file is named with the reason, before anything is decoded.
    const struct {
        // The folder row uses `dir` itself, so it has to exist until the loop is done. /dev/zero
        // has no end, so Load must stop at its size limit and cannot wait for the end of the file.
        std::filesystem::path path;
        const char* says;
    } unreadable[] = {
        {dir / "missing.ogg", "cannot open the file"},
        {dir, "is a folder, not a file"},
        {"/dev/zero", "is larger than the limit of 64 MB"},
    };
    for (const auto& c : unreadable) {
        // Skips /dev/zero on systems that lack it. missing.ogg is exempt, since its absence is
        // what that row tests.
        if (!std::filesystem::exists(c.path) && c.path.filename() != "missing.ogg") continue;
        try {
            (void)AudioClip::Load(c.path);
            ADD_FAILURE() << "loaded " << c.path;
        } catch (const AudioError& e) {
            // The full path comes right before the reason, so the message alone is enough to find
            // the file.
            EXPECT_THAT(e.what(), HasSubstr(c.path.string() + ": " + c.says));
        }
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
