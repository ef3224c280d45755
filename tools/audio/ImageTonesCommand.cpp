/*
 * Plays a few sine waves through the audio path, each once resampled on load and once left to the
 * mixer, and prints a table of their strongest images. The samples come from the virtual device's
 * capture or from a temporary file that SDL's disk driver writes. Both routes return interleaved
 * stereo floats, so one measurement serves both.
 */
#include "tools/audio/ImageTonesCommand.h"

#include "tools/audio/ImageTones.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlAudioDevice.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <thread>

#include <unistd.h>

namespace rr::tool {
namespace {

constexpr int kClipRate = 44100;
// These stay below 22050 Hz, half the clip rate, so that the clip can hold them. Keep them whole
// numbers too, since the temporary file's name drops any fraction.
constexpr double kTones[] = {5000.0, 10000.0, 15000.0};

struct Options {
    bool virtualDevice = false;
};

// The tone through SDL's disk driver: the float stereo the driver wrote while it played.
std::vector<float> PlayToneToDisk(double toneHz, bool resample) {
    // The process id keeps runs at the same time from sharing a file. Both passes of one tone use
    // the same name, which works because each removes its file before returning. SDL takes the
    // driver and file from the environment, so both variables are set before the device is opened.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / fmt::format("rr-image-tone-{}-{}.raw", ::getpid(), static_cast<int>(toneHz));
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    auto clip = ToneClip(toneHz, kClipRate);
    {
        // The block ends the device's life before the file is opened for reading, so the driver
        // has finished with it by then.
        std::string error;
        auto device = engine::SdlAudioDevice::Open(error);
        if (!device) throw std::runtime_error(error);
        // Uses the rate the device reports after opening, so that no rate conversion is left for
        // the mixer.
        if (resample) clip = engine::AudioClip::Resampled(clip, device->frequency());
        const engine::VoiceId voice = device->AddVoice();
        device->SetClip(voice, clip);
        device->Play(voice);
        // Playback goes on outside this thread, which only looks every 20 ms whether the voice has
        // ended.
        while (device->State(voice) == engine::VoiceState::Playing)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The file has no header, so it is read as bare floats until a read fails; an incomplete last
    // sample is dropped.
    std::ifstream in(file, std::ios::binary);
    std::vector<float> written;
    float sample = 0.0f;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) written.push_back(sample);
    std::filesystem::remove(file);
    return written;
}

void Run(const Options& options, Streams streams) {
    streams.out << fmt::format("Images of {} Hz sine waves played at {} Hz through {}\n", kClipRate,
                               engine::kOutputFrequency, options.virtualDevice ? "the virtual device" : "SDL's disk driver");
    streams.out << "tone Hz   resampled on load        linear interpolation\n";
    for (const double tone : kTones) {
        // Index 0 holds the resampled pass and index 1 the interpolated one, in the order of the
        // table's columns.
        ImageToneLevel level[2];
        for (const bool resample : {true, false}) {
            const std::vector<float> output =
                options.virtualDevice ? PlayToneThroughMixer(tone, kClipRate, engine::kOutputFrequency, resample)
                                      : PlayToneToDisk(tone, resample);
            level[resample ? 0 : 1] = MeasureImageTone(output, 2, engine::kOutputFrequency, tone, kClipRate);
        }
        streams.out << fmt::format("{:7.0f}   {:6.1f} dB (at {:5.0f} Hz)   {:6.1f} dB (at {:5.0f} Hz)\n", tone,
                                   level[0].belowTone, level[0].imageHz, level[1].belowTone, level[1].imageHz);
    }
}

}  // namespace

void AddImageTonesCommand(CLI::App& audio, std::function<void()>& command, Streams streams) {
    CLI::App* images = audio.add_subcommand(
        "images", "Measure how far below 44.1 kHz sine waves their images lie when played at 48 kHz.");
    // Shared with the stored closure, which reads the flag after this function has returned.
    auto options = std::make_shared<Options>();
    images->add_flag("--virtual", options->virtualDevice, "Capture the virtual device instead of SDL's disk driver");
    images->callback([&command, options, streams] { command = [options, streams] { Run(*options, streams); }; });
}

}  // namespace rr::tool
