/*
 * Searches a headerless recording for a known sound and prints each place where it starts. The
 * recording becomes interleaved float samples, a song is subtracted from them if one is given, and
 * the result is mixed to mono and compared with the sound rendered at the same rate and channel
 * count. The song has to go first, since its removal works on the separate channels. Unusable
 * input is reported as ToolError.
 */
#include "tools/audio/FindOnsetsCommand.h"

#include "tools/OptionChecks.h"
#include "tools/audio/OnsetSearch.h"

#include "engine/audio/AudioClip.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace rr::tool {
namespace {

// About three minutes of 48 kHz stereo float: the search's working memory stays near half a gigabyte.
constexpr std::uintmax_t kMaxRecordingBytes = 64 * input_limit::kMegabyte;

struct FindOnsetsOptions {
    std::string recording;
    std::string format = "f32";
    int rate = 48000;
    int channels = 2;
    std::string sound;
    double threshold = 0.5;
    std::string music;
    // Counted in frames of the recording, whereas musicFrom is in seconds of the song; together
    // they tie one point of the song to one frame of the recording.
    std::int64_t musicStart = 0;
    double musicFrom = 0.0;
    int block = 512;
};

// Returns interleaved samples, with s16 scaled to floats. The format and channel count must
// already have passed the option checks: anything but "s16" is read as four-byte floats, and zero
// channels would make the frame size zero.
std::vector<float> ReadRecording(const FindOnsetsOptions& options) {
    const std::string bytes = ReadWholeFile(options.recording, kMaxRecordingBytes);
    const std::size_t sampleBytes = options.format == "s16" ? 2 : 4;
    const std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(options.channels);
    // A remainder suggests a wrong format or channel count. Stereo f32 has 8-byte frames, so 1004
    // bytes leave 4 over and are refused. The check can't notice a wrong guess that happens to
    // divide evenly.
    if (bytes.size() % frameBytes != 0)
        throw ToolError(fmt::format("{}: {} bytes is not a whole number of {}-byte frames ({} x {})", options.recording,
                                    bytes.size(), frameBytes, options.channels, options.format));
    std::vector<float> samples(bytes.size() / sampleBytes);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (sampleBytes == 2) {
            std::int16_t s;
            // The bytes are copied rather than cast, which avoids alignment and aliasing trouble.
            // They are taken in the machine's own byte order.
            std::memcpy(&s, bytes.data() + i * 2, 2);
            // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just below 1.
            samples[i] = static_cast<float>(s) / 32768.0f;
        } else {
            // Floats are kept as they are, neither scaled nor clamped.
            std::memcpy(&samples[i], bytes.data() + i * 4, 4);
        }
    }
    return samples;
}

std::shared_ptr<const engine::AudioClip> LoadSound(const std::string& path) {
    try {
        return engine::AudioClip::Load(path);
    } catch (const engine::AudioError& e) {
        throw ToolError(e.what());
    }
}

void FindOnsetsIn(const FindOnsetsOptions& options, Streams streams) {
    std::vector<float> recording = ReadRecording(options);
    const auto sound = LoadSound(options.sound);
    if (!options.music.empty()) {
        const auto music = LoadSound(options.music);
        // Samples divided by channels give frames: 960000 stereo samples are 480000 frames, and a
        // start at 48000 leaves 432000 to clean. A start at or past the end leaves none, and the
        // search then runs on the untouched recording.
        const std::int64_t frames = static_cast<std::int64_t>(recording.size()) / options.channels - options.musicStart;
        if (frames > 0) {
            // The starting point is passed in the song's own frames, so 2.5 s into a 44100 Hz song
            // is 110250, whatever the recording's rate.
            const std::vector<float> heard = RenderAsMixed(*music, options.rate, options.channels,
                                                           options.musicFrom * music->frequency(), frames);
            // Changes the recording in place. The result is an energy ratio, so 0.01 prints as -20
            // dB; zero has no logarithm and prints as -999.
            const double left = RemoveMusic(recording, options.channels, heard, options.musicStart, options.block);
            streams.out << fmt::format("music taken out: {:.1f} dB of the recording's energy is left over it\n",
                                       left > 0.0 ? 10.0 * std::log10(left) : -999.0);
        }
    }
    const std::vector<float> signal = ToMono(recording, options.channels);
    // The sound takes the same rate, channel and mono conversion as the recording, because the
    // correlation compares the two sample by sample.
    const std::vector<float> pattern = ToMono(RenderAsMixed(*sound, options.rate, options.channels), options.channels);
    OnsetSearchSettings settings;
    settings.threshold = options.threshold;
    const std::vector<Onset> onsets = FindOnsets(signal, pattern, settings);
    streams.out << fmt::format("{}: {} onsets with a correlation of {:.2f} or more in {} ({:.2f} s)\n", sound->name(),
                               onsets.size(), options.threshold, options.recording,
                               static_cast<double>(signal.size()) / options.rate);
    // Mixing to mono keeps one sample per frame, so an onset's frame also counts in the recording:
    // frame 120000 at 48000 Hz is 2.5 s.
    for (const Onset& onset : onsets)
        streams.out << fmt::format("{:>10}  {:9.4f} s  {:.3f}\n", onset.frame,
                                   static_cast<double>(onset.frame) / options.rate, onset.score);
}

}  // namespace

void AddFindOnsetsCommand(CLI::App& audio, std::function<void()>& command, Streams streams) {
    CLI::App* find = audio.add_subcommand(
        "find-onsets", "Find where a sound starts in a raw recording of the game's output (SDL's disk audio driver).");
    auto options = std::make_shared<FindOnsetsOptions>();
    find->add_option("RECORDING", options->recording, "The raw recording: interleaved samples, no header")
        ->required()
        ->check(CLI::ExistingFile);
    find->add_option("SOUND", options->sound, "The sound to look for (OGG Vorbis or WAV)")->required()->check(CLI::ExistingFile);
    find->add_option("--format", options->format, "Sample format of the recording")->check(CLI::IsMember({"f32", "s16"}));
    find->add_option("--rate", options->rate, "Frames per second of the recording")->check(WholeNumber(1000, 384000, "Hz"));
    find->add_option("--channels", options->channels, "Channels of the recording")->check(WholeNumber(1, 8));
    find->add_option("--threshold", options->threshold, "The least correlation that counts (0 to 1)")
        ->check(FiniteNumber(0.0, 1.0));
    CLI::Option* music =
        find->add_option("--music", options->music, "Take this song out of the recording first")->check(CLI::ExistingFile);
    // The upper bound of 2^40 frames keeps the later 64-bit frame arithmetic far from overflow.
    // Giving this option without --music is a parse error.
    find->add_option("--music-start", options->musicStart, "The recording's frame where the song's first sample is")
        ->check(WholeNumber(0, std::int64_t{1} << 40, "frames"))
        ->needs(music);
    find->add_option("--music-from", options->musicFrom, "Seconds into the song of that first sample")
        ->check(FiniteNumber(0.0))
        ->needs(music);
    find->add_option("--block", options->block, "Frames per block of the output device (the song's gain is fitted per block)")
        ->check(WholeNumber(16, 65536, "frames"));
    find->callback([&command, options, streams] { command = [options, streams] { FindOnsetsIn(*options, streams); }; });
}

}  // namespace rr::tool
