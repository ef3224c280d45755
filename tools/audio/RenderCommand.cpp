/*
 * Turns a MIDI file into an Ogg Vorbis file in one pass: read and check, render, level, encode,
 * commit. Parsing the command line only stores the job in `command`, and the work starts when the
 * caller runs it. The whole song is held in memory, because the gain depends on its highest peak.
 * Failures of the renderer and the encoder leave as ToolError.
 */
#include "tools/audio/RenderCommand.h"

#include "engine/io/AtomicFile.h"
#include "tools/audio/MidiRenderer.h"
#include "tools/audio/OggVorbisEncoder.h"
#include "tools/OptionChecks.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>

namespace rr::tool {
namespace {

// 10^(-1/20) is about 0.891.
constexpr float kPeak = 0.891f;  // -1 dBFS, room for the encoder's overshoot

struct Options {
    std::string midi;
    std::string out;
    std::string soundFont;
    int sampleRate = 48000;  // the game's output rate: played without resampling
    float quality = 0.5f;
};

// One gain for both channels keeps the stereo balance. A peak of 0.5 gives a gain of 1.782. Near
// silence is left alone, since the division would blow it up or fail on zero.
void Normalise(RenderedAudio& audio) {
    float peak = 0.0f;
    for (float s : audio.left) peak = std::max(peak, std::fabs(s));
    for (float s : audio.right) peak = std::max(peak, std::fabs(s));
    if (peak < 1e-6f) return;  // silence stays silence
    const float gain = kPeak / peak;
    for (float& s : audio.left) s *= gain;
    for (float& s : audio.right) s *= gain;
}

// The Ogg stream's serial number: from the MIDI bytes, so the same song always encodes the same.
std::uint32_t Serial(const std::string& bytes) {
    std::uint32_t hash = 2166136261u;
    // The cast makes bytes above 127 hash alike whether char is signed or not. The multiplication
    // is meant to wrap at 32 bits.
    for (char c : bytes) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
    return hash;
}

void Render(const Options& options, Streams streams) {
    const std::string midi = ReadWholeFile(options.midi, input_limit::kMidiFile);
    RequireMidiFile(midi, options.midi, "cannot be rendered");
    const auto started = std::chrono::steady_clock::now();
    try {
        // The tail and length limits are not options of this command, so the defaults of 3 and
        // 1800 seconds apply.
        RenderOptions render;
        render.soundFont = options.soundFont;
        render.sampleRate = options.sampleRate;
        RenderedAudio audio = RenderMidi(
            {reinterpret_cast<const std::uint8_t*>(midi.data()), midi.size()}, render);
        Normalise(audio);
        // Opened only after the render has succeeded, so a bad song or sound font never gets as
        // far as the output.
        engine::AtomicFile file(options.out);
        if (!file.error().empty()) throw ToolError(file.error());
        OggVorbisEncoder encoder(options.sampleRate, options.quality, Serial(midi),
                                 std::filesystem::path(options.midi).stem().string(),
                                 [&file](std::span<const std::uint8_t> bytes) { file.Write(bytes.data(), bytes.size()); });
        encoder.Write(audio.left, audio.right);
        // Must come before Commit, as it sends the last pages to the file.
        encoder.Finish();
        if (std::string failure = file.Commit(); !failure.empty()) throw ToolError(failure);
        const double seconds = static_cast<double>(audio.left.size()) / audio.sampleRate;
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The floor of one millisecond keeps the speed finite on a very short run.
        streams.out << fmt::format("Rendered {:.1f} s of audio in {:.1f} s ({:.0f}x real time) -> {}\n", seconds,
                                   took, seconds / std::max(took, 1e-3), options.out);
    } catch (const RenderError& e) {
        throw ToolError(options.midi + ": " + e.what());
    } catch (const EncodeError& e) {
        throw ToolError(e.what());
    }
}

}  // namespace

void AddRenderCommand(CLI::App& audio, std::function<void()>& command, Streams streams) {
    CLI::App* render = audio.add_subcommand(
        "render", "Render a MIDI file offline through FluidSynth into Ogg Vorbis (the chart channel 16 stays silent).");
    auto options = std::make_shared<Options>();
    render->add_option("FILE", options->midi, "The MIDI file")->required();
    render->add_option("OUT", options->out, "The Ogg Vorbis file to write")->required();
    render->add_option("--soundfont", options->soundFont,
                       "General MIDI sound font (default: /usr/share/sounds/sf2/FluidR3_GM.sf2, else default-GM.sf2)");
    render->add_option("--sample-rate", options->sampleRate, "Samples a second (default 48000, the game's output rate)")
        ->check(WholeNumber(8000, 96000, "samples a second"));
    render->add_option("--quality", options->quality, "Vorbis quality from -0.1 to 1 (default 0.5)")
        ->check(FiniteNumber(-0.1, 1.0));
    // The shared pointer keeps the options alive after this function returns. `command` is held by
    // reference and must outlive the parsing.
    render->callback([&command, options, streams] { command = [options, streams] { Render(*options, streams); }; });
}

}  // namespace rr::tool
