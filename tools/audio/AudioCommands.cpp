/*
 * Builds the audio command group and carries out its play command, which runs one sound through a
 * small engine on the real output. Parsing only stores a closure in the shared command slot, so
 * playback happens when that slot is called. Play loads the clip, opens the device, hands the
 * device to the engine and then steps frames until the source stops or a time limit passes.
 */
#include "tools/audio/AudioCommands.h"

#include "tools/audio/FindOnsetsCommand.h"
#include "tools/audio/ImageTonesCommand.h"
#include "tools/audio/RenderCommand.h"
#include "tools/audio/SfxCommand.h"
#include "tools/OptionChecks.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>

namespace rr::tool {
namespace {

struct PlayOptions {
    std::string file;
    double seconds = 0.0;  // 0: the whole clip
    float from = 0.0f;
    float volume = 1.0f;
};

void Play(const PlayOptions& options, Streams streams) {
    // A device such as /dev/zero passes for an existing file but never ends.
    std::error_code ec;
    // With the error_code form a path that can't be examined gives false instead of an exception,
    // so it ends in the same ToolError.
    if (!std::filesystem::is_regular_file(options.file, ec))
        throw ToolError(options.file + ": not a regular file, so not a sound file");
    std::shared_ptr<const engine::AudioClip> clip;
    try {
        clip = engine::AudioClip::Load(options.file);
    } catch (const engine::AudioError& e) {
        throw ToolError(e.what());
    }
    std::string error;
    auto device = engine::SdlAudioDevice::Open(error);
    if (!device) throw ToolError("no audio output: " + error);

    engine::EngineConfig config;
    config.fixedFrameTime.reset();  // the real clock: this is for listening
    engine::Engine engine(config);
    engine.time().targetFrameRate = 60;
    // Copied now because the device is moved into the engine on the next line, and the message
    // below still needs its name.
    const std::string deviceName(device->name());
    engine.SetAudioDevice(std::move(device));

    auto& source = engine::GameObject::Create("Player").AddComponent<engine::AudioSource>();
    source.setClip(clip);
    source.setVolume(options.volume);
    source.SetTime(options.from);
    source.Play();
    streams.out << fmt::format("Playing {} ({} ch, {} Hz, {:.2f} s) through {}\n", options.file, clip->channels(),
                               clip->frequency(), clip->length(), deviceName);
    // The limit is compared with the engine's clock, not the position in the clip: --from 10
    // --seconds 5 plays from 10 s to about 15 s. Without --seconds the extra second lets a clip
    // end by itself, and the loop still stops if it doesn't.
    const double limit = options.seconds > 0.0 ? options.seconds : clip->lengthSeconds() + 1.0;
    float heard = source.time();
    while (source.isPlaying() && engine.time().unscaledTime < limit) {
        engine.RunFrame();
        // Checked again after the frame, so a position reported by a source that has just stopped
        // is not taken for the point reached.
        if (source.isPlaying()) heard = std::max(heard, source.time());
    }
    streams.out << fmt::format("Played to {:.2f} s of {:.2f} s\n", heard, clip->length());
}

}  // namespace

void AddAudioCommands(CLI::App& app, std::function<void()>& command, Streams streams) {
    CLI::App* audio = app.add_subcommand("audio", "Work with sound files.");
    audio->require_subcommand(1);

    CLI::App* play = audio->add_subcommand("play", "Play an OGG Vorbis or WAV file through the audio output.");
    // Shared, because the parser writes into these fields and the stored closure reads them after
    // this function has returned.
    auto options = std::make_shared<PlayOptions>();
    play->add_option("FILE", options->file, "The sound file")->required()->check(CLI::ExistingFile);
    play->add_option("--seconds", options->seconds, "Stop after this many seconds (default: the whole file)")
        ->check(FiniteNumber(0.0, kNoUpperLimit, "seconds"));
    play->add_option("--from", options->from, "Start this many seconds into the file")
        ->check(FiniteNumber(0.0, kNoUpperLimit, "seconds"));
    play->add_option("--volume", options->volume, "Volume, 0 to 1")->check(FiniteNumber(0.0, 1.0));
    // The outer lambda keeps a reference to the command slot, which must therefore outlive
    // parsing; the inner one holds its own share of the options.
    play->callback([&command, options, streams] { command = [options, streams] { Play(*options, streams); }; });

    AddRenderCommand(*audio, command, streams);
    AddSfxCommand(*audio, command, streams);
    AddFindOnsetsCommand(*audio, command, streams);
    AddImageTonesCommand(*audio, command, streams);
}

}  // namespace rr::tool
