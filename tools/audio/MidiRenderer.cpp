/*
 * Renders a MIDI file held in memory to stereo float samples with FluidSynth, faster than real
 * time where the machine allows. After checking the input it sets up the synthesizer, sound font
 * and player, then pulls fixed blocks until the song's last tick and on through a tail for the
 * dying notes. Log handlers shared by the whole process collect FluidSynth's errors meanwhile, so
 * only one render runs at a time. Failures are thrown as RenderError.
 */
#include "tools/audio/MidiRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

namespace rr::tool {
namespace {

// Counted from zero, so this is the sixteenth MIDI channel.
constexpr int kChartChannel = 15;
// Also the step in which the end of the song and silence are noticed: about 10.7 ms at 48000 Hz.
constexpr int kBlockFrames = 512;
constexpr float kSilence = 1e-4f;  // -80 dBFS: a block this quiet after the last event ends the tail

// FluidSynth logs through global handlers; errors are gathered here so the render can fail with
// them, everything else is dropped.
std::mutex gLogMutex;
// Points to a string owned by the running render, and is null when no LogCapture exists.
std::string* gErrors = nullptr;

void OnFluidError(int, const char* message, void*) {
    if (gErrors) *gErrors += std::string(gErrors->empty() ? "" : "; ") + message;
}
void OnFluidQuiet(int, const char*, void*) {}

// Redirects FluidSynth's log for as long as it lives and puts the former handlers back afterwards.
// The lock is a member, so it is taken before the constructor's body and released after the
// destructor's: a second render can't replace the handlers in between. The string passed in must
// outlive the object.
class LogCapture {
public:
    explicit LogCapture(std::string& errors) : lock_(gLogMutex) {
        gErrors = &errors;
        // Lower levels are more severe, so panics and errors are collected while warnings,
        // information and debug output go to the quiet handler.
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            previous_[level] = fluid_set_log_function(level, level <= FLUID_ERR ? OnFluidError : OnFluidQuiet, nullptr);
    }
    ~LogCapture() {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, previous_[level], nullptr);
        gErrors = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

private:
    std::lock_guard<std::mutex> lock_;
    fluid_log_function_t previous_[FLUID_DBG + 1] = {};
};

struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
struct PlayerDeleter {
    void operator()(fluid_player_t* p) const { delete_fluid_player(p); }
};

// Every event but the chart channel's goes to the synthesizer.
int PlayEvent(void* synth, fluid_midi_event_t* event) {
    // Reporting success makes the player carry on as if the event had been played.
    if (fluid_midi_event_get_channel(event) == kChartChannel) return FLUID_OK;
    return fluid_synth_handle_midi_event(synth, event);
}

}  // namespace

// Returns the first of the usual places that holds a regular file, or an empty path if neither
// does.
std::filesystem::path DefaultSoundFont() {
    for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2"}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return {};
}

RenderedAudio RenderMidi(std::span<const std::uint8_t> midi, const RenderOptions& options) {
    const std::filesystem::path font = options.soundFont.empty() ? DefaultSoundFont() : options.soundFont;
    if (font.empty())
        throw RenderError("no General MIDI sound font in /usr/share/sounds/sf2 (install fluid-soundfont-gm, or give --soundfont)");
    std::error_code error;
    if (!std::filesystem::is_regular_file(font, error)) throw RenderError(font.string() + ": no such sound font");
    // A MIDI header chunk takes 14 bytes: four for its name, four for its length and six of data.
    // Testing the size first also keeps the indexing within the span.
    if (midi.size() < 14 || midi[0] != 'M' || midi[1] != 'T' || midi[2] != 'h' || midi[3] != 'd')
        throw RenderError("not a Standard MIDI File (no MThd header)");

    std::string errors;
    // Declared after the string it fills and before the FluidSynth objects. Locals are destroyed
    // in reverse, so messages logged while those shut down are still captured.
    LogCapture capture(errors);
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    if (!settings) throw RenderError("FluidSynth cannot start");
    // The synthesizer reads its settings when it is created, so they are all filled in first.
    fluid_settings_setnum(settings.get(), "synth.sample-rate", options.sampleRate);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);  // one thread: the same output every time
    fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);  // load only the samples played
    // The player's clock follows the samples rendered instead of real time, which keeps events in
    // place however fast the loop runs.
    fluid_settings_setstr(settings.get(), "player.timing-source", "sample");
    fluid_settings_setnum(settings.get(), "synth.gain", 0.5);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth) throw RenderError("FluidSynth cannot start: " + errors);
    if (fluid_synth_sfload(synth.get(), font.c_str(), 1) == FLUID_FAILED)
        throw RenderError(font.string() + ": FluidSynth cannot load the sound font" + (errors.empty() ? "" : ": " + errors));
    // Being declared last, the player is deleted before the synthesizer it drives, and that before
    // its settings.
    std::unique_ptr<fluid_player_t, PlayerDeleter> player(new_fluid_player(synth.get()));
    if (!player) throw RenderError("FluidSynth cannot start its MIDI player: " + errors);
    fluid_player_set_playback_callback(player.get(), PlayEvent, synth.get());
    if (fluid_player_add_mem(player.get(), midi.data(), midi.size()) != FLUID_OK || fluid_player_play(player.get()) != FLUID_OK)
        throw RenderError("FluidSynth cannot play the MIDI file: " + errors);

    RenderedAudio audio;
    audio.sampleRate = options.sampleRate;
    const auto maxFrames = static_cast<std::size_t>(options.maxSeconds * options.sampleRate);
    const auto tailFrames = static_cast<std::size_t>(options.tailSeconds * options.sampleRate);
    std::size_t tail = 0;  // frames rendered since the player finished
    while (true) {
        // The player itself waits for voices to die away after the last event; the song is over for
        // us at its last tick (the total is 0 until the player has read the file).
        const int total = fluid_player_get_total_ticks(player.get());
        const bool playing = fluid_player_get_status(player.get()) == FLUID_PLAYER_PLAYING &&
                             (total == 0 || fluid_player_get_current_tick(player.get()) < total);
        // A tail length of zero ends the render as soon as the song does.
        if (!playing && tail >= tailFrames) break;
        const std::size_t at = audio.left.size();
        // Tested before a block is added, so the result can pass the limit by up to one block. The
        // tail counts toward it as well.
        if (at > maxFrames) throw RenderError("the MIDI file plays longer than " + std::to_string(static_cast<int>(options.maxSeconds)) + " s");
        audio.left.resize(at + kBlockFrames);
        audio.right.resize(at + kBlockFrames);
        if (fluid_synth_write_float(synth.get(), kBlockFrames, audio.left.data() + at, 0, 1, audio.right.data() + at, 0, 1) != FLUID_OK)
            throw RenderError("FluidSynth failed while rendering: " + errors);
        // FluidSynth can log an error and still report success, so a collected message is enough
        // to fail the render.
        if (!errors.empty()) throw RenderError("FluidSynth cannot play the MIDI file: " + errors);
        // Loudness is examined only after the last event, so a silent passage within the song
        // doesn't end it.
        if (playing) continue;
        float peak = 0.0f;
        for (std::size_t i = at; i < at + kBlockFrames; ++i) peak = std::max({peak, std::fabs(audio.left[i]), std::fabs(audio.right[i])});
        // Counted in whole blocks: a 2 s tail at 48000 Hz is 96000 frames, reached after 188
        // blocks, or 96256 frames.
        tail += kBlockFrames;
        if (peak < kSilence) break;
    }
    if (tail >= tailFrames) {  // cut while still sounding: fade the end
        // At 48000 Hz the fade covers 2400 frames, or the whole render if that is shorter.
        const std::size_t fade = std::min(audio.left.size(), static_cast<std::size_t>(0.05 * options.sampleRate));
        for (std::size_t i = 0; i < fade; ++i) {
            // Here `i` counts back from the end: the last sample is multiplied by 0, and the gain
            // rises to almost 1 at the start of the fade.
            const float gain = static_cast<float>(i) / static_cast<float>(fade);
            audio.left[audio.left.size() - 1 - i] *= gain;
            audio.right[audio.right.size() - 1 - i] *= gain;
        }
    }
    return audio;
}

}  // namespace rr::tool
