/*
 * Synthesises a fixed set of sounds, encodes them all in memory, then writes one file for each and
 * reports on it. `sounds` and `files` run in parallel, so index i must mean the same sound in
 * both. An encoder failure therefore stops the command before the folder is made or touched. As
 * with the other audio command, parsing only stores the job for the caller to run.
 */
#include "tools/audio/SfxCommand.h"

#include "tools/audio/OggVorbisEncoder.h"
#include "tools/audio/SoundEffectSynth.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;

constexpr int kSampleRate = 48000;  // the game's output rate: played without resampling
constexpr float kQuality = 0.5f;

struct Options {
    std::string out;
};

// The floor keeps the logarithm finite: silence reads -180 dB, and a level of 0.5 reads about -6.
double Dbfs(double level) {
    return 20.0 * std::log10(std::max(level, 1e-9));
}

std::string Encode(const SynthesisedSound& sound) {
    // The serial number from the name, so that each file is the same on every run.
    std::uint32_t serial = 2166136261u;
    for (char c : sound.name) serial = (serial ^ static_cast<std::uint8_t>(c)) * 16777619u;
    // Declared before the encoder, whose sink appends to it by reference, so it outlives the
    // encoder.
    std::string bytes;
    OggVorbisEncoder encoder(kSampleRate, kQuality, serial, sound.name, [&bytes](std::span<const std::uint8_t> page) {
        bytes.append(reinterpret_cast<const char*>(page.data()), page.size());
    });
    encoder.Write(sound.audio.left, sound.audio.right);
    // Without this the last pages would be missing from the returned bytes.
    encoder.Finish();
    return bytes;
}

void MakeSounds(const Options& options, Streams streams) {
    const std::vector<SynthesisedSound> sounds = SynthesiseSoundEffects(kSampleRate);
    std::vector<std::string> files;
    try {
        for (const SynthesisedSound& s : sounds) files.push_back(Encode(s));
    } catch (const EncodeError& e) {
        throw ToolError(e.what());
    }

    std::error_code ec;
    // With `ec` the call reports failure instead of throwing. A folder that already exists is not
    // an error.
    fs::create_directories(options.out, ec);
    if (ec) throw ToolError(options.out + ": cannot make the folder: " + ec.message());
    int written = 0;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const SynthesisedSound& s = sounds[i];
        const bool changed = WriteFileAtomically(fs::path(options.out) / (s.name + ".ogg"), files[i]);
        written += changed ? 1 : 0;
        // Peak and RMS are measured on the synthesised samples, not on the decoded file, so
        // encoding losses do not show.
        double peak = 0.0, squares = 0.0;
        for (const auto* channel : {&s.audio.left, &s.audio.right})
            for (float v : *channel) {
                peak = std::max(peak, static_cast<double>(std::fabs(v)));
                squares += static_cast<double>(v) * v;
            }
        // The mean runs over both channels, hence twice the frames: a 60 ms sound has 2880 frames
        // and divides by 5760. The minimum of 1 covers an empty sound.
        const double rms = std::sqrt(squares / static_cast<double>(std::max<std::size_t>(1, 2 * s.audio.left.size())));
        streams.out << fmt::format("{}.ogg {:.0f} ms, peak {:.1f} dBFS, RMS {:.1f} dBFS, {} bytes, {}\n", s.name,
                                   1000.0 * static_cast<double>(s.audio.left.size()) / kSampleRate, Dbfs(peak),
                                   Dbfs(rms), files[i].size(), changed ? "written" : "unchanged");
    }
    streams.out << fmt::format("{} sounds in {}: {} written, {} unchanged\n", sounds.size(), options.out, written,
                               static_cast<int>(sounds.size()) - written);
}

}  // namespace

void AddSfxCommand(CLI::App& audio, std::function<void()>& command, Streams streams) {
    CLI::App* sfx = audio.add_subcommand(
        "sfx", "Synthesise the interface's and the effects' short sounds into DIR as Ogg Vorbis.");
    auto options = std::make_shared<Options>();
    sfx->add_option("--out", options->out, "The sounds folder (e.g. assets/AssetBundle/Android/sounds)")->required();
    // The options are shared with the stored job, which runs after this function has returned.
    sfx->callback([&command, options, streams] { command = [options, streams] { MakeSounds(*options, streams); }; });
}

}  // namespace rr::tool
