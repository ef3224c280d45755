// A real run heard through SDL's disk audio driver, which writes the device's output to a raw file
// and paces itself like a sound card: the last dozen notes of a shipped song, won by the perfect
// autopilot, and the reward wheel's free spin. The recording is then searched for the catch sound
// and the wheel's sound: each caught note must be heard once, where the mixer says that sound's
// first sample went, and the spin where the wheel started it. The other sounds are taken out
// first, as the mixer says it played them: the music block by block (it fades after the win), the
// short sounds at their starts. Without that a catch under the win's fanfare scores below the
// echoes of other sounds, and no threshold tells them apart.
// How far each catch is from its note in the music as heard is printed: the catch comes a little
// before its note (the volumes touch before their centres pass), by about the same amount through
// the run (within two physics steps on a quiet machine), on a driver whose clock is not the game's.
// Set RR_AUDIO_RECORDING=FILE to keep the recording; the test then prints the rr-tool command that
// repeats the search by hand.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "game/audio/SoundEffects.h"
#include "game/gameplay/MusicSystem.h"
#include "tests/game/devtools/LevelTestRig.h"
#include "tests/support/ScopedEnv.h"
#include "tools/audio/OnsetSearch.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string_view>
#include <vector>

namespace rr::tool {
namespace {

namespace fs = std::filesystem;
using test::LevelTestRig;
using test::ScopedEnv;
using test::TempFolder;

constexpr int kSong = 2;          // Ode to Joy
constexpr int kNotesBeforeEnd = 12;

// What the run left for the analysis; the engine and its device are gone by then.
struct HeardRun {
    SimulationResult result;
    int rate = 0, channels = 0, blockFrames = 0;
    std::shared_ptr<const engine::AudioClip> catchSound, spinSound, music;
    fs::path musicFile;
    std::vector<std::shared_ptr<const engine::AudioClip>> effects;  // every short sound the game has
    std::vector<engine::VoiceStart> starts;
    std::vector<double> noteTimes;  // the song's, seconds of music
};

std::vector<float> ReadFloats(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> out(static_cast<std::size_t>(fs::file_size(path)) / sizeof(float));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(float)));
    return out;
}

std::vector<engine::VoiceStart> StartsOf(const HeardRun& run, const engine::AudioClip& clip) {
    std::vector<engine::VoiceStart> of;
    for (const auto& s : run.starts)
        if (s.clip == &clip) of.push_back(s);
    return of;
}

// The recording, the music already out, without every short sound but `kept`: each is taken out at
// the frame and gain the mixer started it with, up to the next start of its voice. Mono.
std::vector<float> OnlySound(const HeardRun& run, std::vector<float> recording, const engine::AudioClip& kept) {
    std::map<const engine::AudioClip*, std::vector<float>> rendered;
    for (std::size_t i = 0; i < run.starts.size(); ++i) {
        const engine::VoiceStart& start = run.starts[i];
        if (start.clip == &kept || start.clip == run.music.get()) continue;
        const auto clip = std::find_if(run.effects.begin(), run.effects.end(), [&](const auto& c) { return c.get() == start.clip; });
        if (clip == run.effects.end()) {
            ADD_FAILURE() << "a sound that is neither the song nor a short sound played at frame " << start.outputFrame;
            continue;
        }
        auto [it, made] = rendered.try_emplace(start.clip);
        if (made) it->second = RenderAsMixed(**clip, run.rate, run.channels);
        std::int64_t frames = 0;
        for (std::size_t j = i + 1; j < run.starts.size() && frames == 0; ++j)
            if (run.starts[j].voice == start.voice) frames = run.starts[j].outputFrame - start.outputFrame;
        RemoveSound(recording, run.channels, it->second, start.outputFrame, start.volume, frames);
    }
    return ToMono(recording, run.channels);
}

int NoteCount(int song) {
    SimulationOptions options;
    options.songID = song;
    LevelTestRig rig(LevelTestRig::Pilot(AutoPilotMode::Perfect), options);
    return rig.simulation().Open() ? rig.simulation().result().noteCount : 0;
}

TEST(RecordedRun, EveryCatchAndTheWheelsSpinAreHeardWhereTheMixerStartedThem) {
    engine::Log::SetConsoleEnabled(false);
    TempFolder folder("recorded-run");
    const char* keep = std::getenv("RR_AUDIO_RECORDING");
    const fs::path raw = keep && *keep ? fs::path(keep) : folder.path() / "run.raw";
    std::error_code ignored;
    fs::remove(raw, ignored);

    const int notes = NoteCount(kSong);
    ASSERT_GT(notes, kNotesBeforeEnd);

    HeardRun run;
    {
        const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        const ScopedEnv file("SDL_DISKAUDIOFILE", raw.string());
        engine::EngineConfig config = test::BuiltGameConfig(folder.path() / "data");
        config.fixedFrameTime.reset();  // the real clock, as in the game: the device paces the music
        engine::Engine engine(config);
        engine.time().targetFrameRate = 60;
        std::string error;
        auto device = engine::SdlAudioDevice::Open(error);
        if (!device) GTEST_SKIP() << "SDL's disk audio driver cannot open here: " << error;
        if (device->name() != "SDL disk") GTEST_SKIP() << "SDL opened " << device->name() << ", not its disk driver";
        run.rate = device->frequency();
        run.channels = device->channels();
        run.blockFrames = device->bufferFrames();
        engine::AudioDevice& output = *device;
        output.RecordVoiceStarts(1024);
        engine.SetAudioDevice(std::move(device));

        SimulationOptions options;
        options.songID = kSong;
        options.fromNote = notes - kNotesBeforeEnd;
        options.maxSeconds = 120.0;
        LevelSimulation simulation(engine, LevelTestRig::Pilot(AutoPilotMode::Perfect), options);
        ASSERT_TRUE(simulation.Open()) << simulation.result().error;
        run.music = simulation.composer()->musicSystem->music->clip();
        // The song's clip is named after its file in the built data.
        run.musicFile = fs::path(RR_BUILT_ASSETS_DIR) / "AssetBundle" / "Android" / "songs" / "songsettings" /
                        (run.music->name() + ".ogg");
        for (const auto& note : SongData::Instance()->notes) run.noteTimes.push_back(note.time);
        run.result = simulation.Run();
        for (std::string_view name : {sounds::kButtonTap, sounds::kGemArrived, sounds::kGemExplode, sounds::kWheelSpin,
                                      sounds::kNoteCaught, sounds::kLanding, sounds::kDeath, sounds::kStarReached,
                                      sounds::kWin})
            if (auto clip = sounds::SoundEffect(name)) run.effects.push_back(std::move(clip));
        run.catchSound = sounds::SoundEffect(sounds::kNoteCaught);
        run.spinSound = sounds::SoundEffect(sounds::kWheelSpin);
        run.starts = output.TakeVoiceStarts();
    }  // the engine closes the device, which flushes the file
    ASSERT_EQ(run.result.outcome, SimulationResult::Outcome::Win) << run.result.error;
    ASSERT_TRUE(run.catchSound && run.spinSound && run.music);
    ASSERT_EQ(run.channels, 2);

    // What the mixer says it played: the music once (no death, no pause), a catch per caught note,
    // the wheel's sound once.
    const auto musicStarts = StartsOf(run, *run.music);
    const auto catches = StartsOf(run, *run.catchSound);
    const auto spins = StartsOf(run, *run.spinSound);
    ASSERT_EQ(musicStarts.size(), 1u);
    ASSERT_EQ(static_cast<int>(catches.size()), run.result.notesCaught);
    ASSERT_GE(run.result.notesCaught, kNotesBeforeEnd / 2);
    ASSERT_EQ(spins.size(), 1u);

    std::vector<float> recording = ReadFloats(raw);
    const std::int64_t recordedFrames = static_cast<std::int64_t>(recording.size()) / run.channels;
    ASSERT_GT(recordedFrames, spins[0].outputFrame + run.spinSound->samples() / 4)
        << "the recording ends before the wheel's sound";

    // The music as the mixer played it, taken out block by block (its gain fades after the win).
    const engine::VoiceStart& song = musicStarts[0];
    const std::vector<float> music =
        RenderAsMixed(*run.music, run.rate, run.channels, song.clipFrame, recordedFrames - song.outputFrame);
    const double left = RemoveMusic(recording, run.channels, music, song.outputFrame, run.blockFrames);

    if (keep && *keep)
        std::cout << fmt::format("by hand: rr-tool audio find-onsets {} --format f32 --rate {} --channels {} --music {} "
                                 "--music-start {} --music-from {:.9f} --block {} <sound.ogg>\n",
                                 raw.string(), run.rate, run.channels, run.musicFile.string(), song.outputFrame,
                                 song.clipFrame / run.music->frequency(), run.blockFrames);

    // The catches: as many onsets as caught notes, each within a millisecond of the mixer's frame.
    const std::int64_t tolerance = run.rate / 1000;
    const std::vector<float> catchPattern = ToMono(RenderAsMixed(*run.catchSound, run.rate, run.channels), run.channels);
    const std::vector<Onset> heard = FindOnsets(OnlySound(run, recording, *run.catchSound), catchPattern);
    std::cout << fmt::format("recording: {:.2f} s at {} Hz, blocks of {} frames; music start at frame {} ({:.3f} s "
                             "into the song); {:.1f} dB of the energy left once the music is out\n",
                             static_cast<double>(recordedFrames) / run.rate, run.rate, run.blockFrames, song.outputFrame,
                             song.clipFrame / run.music->frequency(), 10.0 * std::log10(std::max(left, 1e-30)));
    ASSERT_EQ(heard.size(), catches.size()) << "catch sounds heard, against notes caught";
    std::int64_t worst = 0;
    double lowestScore = 1.0;
    double earliest = 1e9, latest = -1e9;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        const std::int64_t error = heard[i].frame - catches[i].outputFrame;
        EXPECT_LE(std::abs(error), tolerance) << "catch " << i << " heard at frame " << heard[i].frame
                                              << ", mixed from frame " << catches[i].outputFrame;
        worst = std::max(worst, std::abs(error));
        lowestScore = std::min(lowestScore, heard[i].score);
        // Where the music was, as heard, when the catch was heard; against the nearest note.
        const double musicTime = song.clipFrame / run.music->frequency() +
                                 static_cast<double>(heard[i].frame - song.outputFrame) / run.rate;
        const auto nearest = std::min_element(run.noteTimes.begin(), run.noteTimes.end(), [&](double a, double b) {
            return std::abs(a - musicTime) < std::abs(b - musicTime);
        });
        earliest = std::min(earliest, musicTime - *nearest);
        latest = std::max(latest, musicTime - *nearest);
        std::cout << fmt::format("catch {:2}: frame {:8} (mixed at {:8}, {:+} frames, correlation {:.3f}), music "
                                 "{:8.4f} s, note {:8.4f} s: {:+6.1f} ms after the note\n",
                                 i, heard[i].frame, catches[i].outputFrame, error, heard[i].score, musicTime, *nearest,
                                 (musicTime - *nearest) * 1000.0);
    }

    // How steady the catches sit against the music is reported, not asserted: this run is on the
    // wall clock, and on a loaded machine a stalled frame makes the track catch up over a few
    // seconds (at a bounded rate), which moves the catches of those seconds. The whole-level tests
    // check the track against the music on device clocks that run fast, slow or stall.
    std::cout << fmt::format("catches against the music as heard: {:+.1f} to {:+.1f} ms (spread {:.1f} ms)\n",
                             earliest * 1000.0, latest * 1000.0, (latest - earliest) * 1000.0);

    // The wheel's sound: its best match is where the wheel started it.
    const std::vector<float> spinPattern = ToMono(RenderAsMixed(*run.spinSound, run.rate, run.channels), run.channels);
    const std::vector<Onset> spun = FindOnsets(OnlySound(run, recording, *run.spinSound), spinPattern);
    ASSERT_FALSE(spun.empty()) << "the wheel's sound is not in the recording";
    const Onset best = *std::max_element(spun.begin(), spun.end(), [](const Onset& a, const Onset& b) { return a.score < b.score; });
    EXPECT_LE(std::abs(best.frame - spins[0].outputFrame), tolerance)
        << "spin heard at frame " << best.frame << ", mixed from frame " << spins[0].outputFrame;
    std::cout << fmt::format("{} catches heard, worst {} frames off the mixer's, lowest correlation {:.3f}; wheel's "
                             "sound at frame {} ({:+} frames, correlation {:.3f})\n",
                             heard.size(), worst, lowestScore, best.frame, best.frame - spins[0].outputFrame, best.score);
}

}  // namespace
}  // namespace rr::tool
