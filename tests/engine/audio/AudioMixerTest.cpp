// The mixer on real samples (the virtual device's capture) and the positions it reports: volume,
// sums, channel layouts, resampling, and the reading between blocks a threaded device relies on.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Mixer;
using engine::VirtualAudioDevice;
using engine::VoiceState;
using ::testing::Each;
using ::testing::FloatEq;
using ::testing::Pointwise;

/// `seconds` of the same frame repeated.
std::shared_ptr<const AudioClip> Constant(std::vector<float> frame, double seconds, int frequency = 48000) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * frequency));
    std::vector<float> samples;
    for (std::size_t f = 0; f < frames; ++f) samples.insert(samples.end(), frame.begin(), frame.end());
    return AudioClip::FromPcm("constant", std::move(samples), static_cast<int>(frame.size()), frequency);
}

class AudioCapture : public rr::test::EngineTest {
protected:
    /// A fresh capturing device of the given format, made the engine's.
    VirtualAudioDevice& Capture(int frequency = 48000, int channels = 2) {
        auto device = std::make_unique<VirtualAudioDevice>(frequency, channels);
        device->SetCapture(true);
        VirtualAudioDevice& ref = *device;
        engine_.SetAudioDevice(std::move(device));
        return ref;
    }
    AudioSource& Play(std::shared_ptr<const AudioClip> clip, float volume = 1.0f) {
        auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
        source.setClip(std::move(clip));
        source.setVolume(volume);
        source.Play();
        return source;
    }
    static std::vector<float> Slice(const std::vector<float>& v, std::size_t from, std::size_t to) {
        return {v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(to)};
    }
};

TEST_F(AudioCapture, VolumeScalesTheClip) {
    VirtualAudioDevice& device = Capture();
    Play(Constant({1.0f}, 1.0), 0.5f);
    engine_.RunFrames(6);
    ASSERT_EQ(device.captured().size(), 6u * 800u * 2u);
    EXPECT_THAT(device.captured(), Each(0.5f));
}

TEST_F(AudioCapture, SourcesAddAndTheSumIsClamped) {
    VirtualAudioDevice& device = Capture();
    Play(Constant({0.25f}, 0.1));  // ends after 6 frames
    Play(Constant({0.5f}, 1.0));
    engine_.RunFrames(12);
    const auto& out = device.captured();
    ASSERT_EQ(out.size(), 12u * 800u * 2u);
    EXPECT_THAT(Slice(out, 0, 4800 * 2), Each(0.75f));
    EXPECT_THAT(Slice(out, 4800 * 2, out.size()), Each(0.5f));

    device.ClearCapture();
    Play(Constant({0.75f}, 1.0));
    engine_.RunFrame();
    EXPECT_THAT(device.captured(), Each(1.0f));  // 0.5 + 0.75, clamped
}

TEST_F(AudioCapture, ChannelLayouts) {
    const struct {
        std::vector<float> clipFrame;
        int deviceChannels;
        std::vector<float> outFrame;
    } cases[] = {
        {{0.5f}, 2, {0.5f, 0.5f}},                        // mono to both sides
        {{0.5f}, 1, {0.5f}},
        {{0.5f}, 4, {0.5f, 0.5f, 0.5f, 0.5f}},
        {{0.5f, -0.25f}, 2, {0.5f, -0.25f}},              // stereo stays apart
        {{0.5f, -0.25f}, 1, {0.125f}},                    // averaged into mono
        {{0.5f, -0.25f}, 4, {0.5f, -0.25f, 0.0f, 0.0f}},  // extra outputs stay silent
        {{0.1f, 0.2f, 0.3f, 0.4f}, 2, {0.1f, 0.2f}},      // extra clip channels are dropped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.clipFrame.size()) + " channels to " + std::to_string(c.deviceChannels));
        VirtualAudioDevice& device = Capture(48000, c.deviceChannels);
        AudioSource& source = Play(Constant(c.clipFrame, 0.5));
        engine_.RunFrame();
        const auto& out = device.captured();
        ASSERT_EQ(out.size(), 800u * static_cast<std::size_t>(c.deviceChannels));
        const std::size_t width = c.outFrame.size();
        for (std::size_t f = 0; f < 800; f += 97)
            EXPECT_THAT(Slice(out, f * width, (f + 1) * width), Pointwise(FloatEq(), c.outFrame)) << "frame " << f;
        Destroy(source.gameObject());
        engine_.RunFrame();
    }
}

TEST_F(AudioCapture, ResamplingKeepsTheLengthInTime) {
    VirtualAudioDevice& device = Capture(48000, 1);
    // Half a second at 22050 Hz of a ramp, so every resampled frame has one right value.
    constexpr int kFrames = 11025;
    std::vector<float> ramp(kFrames);
    for (int i = 0; i < kFrames; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<float>(i) / kFrames;
    AudioSource& source = Play(AudioClip::FromPcm("ramp", ramp, 1, 22050));
    engine_.RunFrames(29);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 29.0 / 60.0, 1e-5);
    engine_.RunFrame();
    EXPECT_FALSE(source.isPlaying());  // 0.5 s: 24000 output frames

    const auto& out = device.captured();
    ASSERT_EQ(out.size(), 24000u);
    for (std::size_t j = 0; j + 3 < out.size(); ++j) {
        const double clipFrame = static_cast<double>(j) * 22050.0 / 48000.0;
        ASSERT_NEAR(out[j], clipFrame / kFrames, 2e-6) << "output frame " << j;
    }
    engine_.RunFrame();
    EXPECT_THAT(Slice(out, 24000, out.size()), Each(0.0f));
}

// Capture on or off, odd frame lengths or even: the same positions, and no drift over many frames.
TEST(AudioVirtualDevice, PositionsDoNotDependOnCaptureAndDoNotDrift) {
    const auto clip = Constant({0.3f, -0.3f}, 0.7, 22050);
    VirtualAudioDevice quiet(44100, 2), capturing(44100, 2);
    capturing.SetCapture(true);
    std::vector<engine::VoiceId> voices;
    for (VirtualAudioDevice* d : {&quiet, &capturing}) {
        const engine::VoiceId id = d->AddVoice();
        d->SetClip(id, clip);
        d->SetLoop(id, true);
        d->Play(id);
        voices.push_back(id);
    }
    const double deltas[] = {1.0 / 61.0, 0.0123, 0.0, 1.0 / 30.0, 0.0071};
    double elapsed = 0.0;
    for (int i = 0; i < 1000; ++i) {
        const double dt = deltas[i % 5];
        elapsed += dt;
        quiet.BeginFrame(dt);
        capturing.BeginFrame(dt);
        ASSERT_EQ(quiet.Position(voices[0]), capturing.Position(voices[1])) << "frame " << i;
    }
    EXPECT_EQ(quiet.framesAdvanced(), capturing.framesAdvanced());
    EXPECT_NEAR(static_cast<double>(quiet.framesAdvanced()), elapsed * 44100.0, 1.0);
    EXPECT_NEAR(quiet.Position(voices[0]), std::fmod(elapsed, 0.7), 1.0 / 44100.0);
    EXPECT_EQ(capturing.captured().size(), static_cast<std::size_t>(capturing.framesAdvanced()) * 2u);
}

// A device that mixes ahead on its own thread reports, between blocks, the start of the last block
// plus what has been heard of it: monotonic, and never past the block.
TEST(AudioMixer, ReadingBetweenBlocksFollowsWhatWasHeard) {
    Mixer mixer(48000, 2);
    const engine::VoiceId id = mixer.Add();
    mixer.SetClip(id, Constant({0.0f}, 1.0, 24000));  // half the output rate: a block of 480 moves it 240
    mixer.Play(id);
    EXPECT_EQ(mixer.Position(id, 100.0), 0.0);  // no block yet

    mixer.Render(nullptr, 480);
    const struct {
        double heard, seconds;
    } readings[] = {{-5.0, 0.0}, {0.0, 0.0}, {120.0, 0.0025}, {240.0, 0.005}, {480.0, 0.01}, {1e9, 0.01}};
    for (const auto& r : readings) EXPECT_DOUBLE_EQ(mixer.Position(id, r.heard), r.seconds) << r.heard;
    EXPECT_DOUBLE_EQ(mixer.Position(id), 0.01);

    mixer.Render(nullptr, 480);
    EXPECT_DOUBLE_EQ(mixer.Position(id, 0.0), 0.01);  // picks up where the last reading could reach
    EXPECT_DOUBLE_EQ(mixer.Position(id, 240.0), 0.015);
    // An output that lags its mixing reads back into the block before (never before the start).
    EXPECT_DOUBLE_EQ(mixer.Position(id, -240.0), 0.005);
    EXPECT_DOUBLE_EQ(mixer.Position(id, -2000.0), 0.0);

    // Pause and SetPosition report the voice as it stands: the end of what was taken, or the new place.
    mixer.Pause(id);
    EXPECT_DOUBLE_EQ(mixer.Position(id, 0.0), 0.02);
    mixer.UnPause(id);
    mixer.SetPosition(id, 0.5);
    EXPECT_DOUBLE_EQ(mixer.Position(id, 400.0), 0.5);

    // A looping voice that wrapped inside the block reads wrapped.
    mixer.SetClip(id, Constant({0.0f}, 0.01, 24000));
    mixer.SetLoop(id, true);
    mixer.SetPosition(id, 0.0075);
    mixer.Play(id);
    mixer.Render(nullptr, 480);
    EXPECT_DOUBLE_EQ(mixer.Position(id, 0.0), 0.0075);
    EXPECT_DOUBLE_EQ(mixer.Position(id, 240.0), 0.0025);
    EXPECT_DOUBLE_EQ(mixer.Position(id), 0.0075);
    // Lagging behind a looping voice's block reads from the end of the clip.
    EXPECT_DOUBLE_EQ(mixer.Position(id, -200.0), 80.0 / 24000.0);

    // One that ended inside the block is stopped at 0, however little of it was heard.
    mixer.SetLoop(id, false);
    mixer.Render(nullptr, 480);
    EXPECT_EQ(mixer.state(id), VoiceState::Stopped);
    EXPECT_EQ(mixer.Position(id, 10.0), 0.0);
}

TEST(AudioMixer, VoicesAreCheckedAndReused) {
    Mixer mixer(48000, 2);
    const engine::VoiceId a = mixer.Add();
    const engine::VoiceId b = mixer.Add();
    EXPECT_NE(a, b);
    mixer.SetVolume(b, 0.3f);
    const auto clip = Constant({0.5f}, 0.1);
    mixer.SetClip(b, clip);
    EXPECT_EQ(mixer.Remove(b), clip);  // handed back, to be let go of outside the device's lock
    EXPECT_EQ(mixer.voiceCount(), 1);
    EXPECT_THROW(mixer.Play(b), std::logic_error);
    EXPECT_THROW(mixer.state(-1), std::logic_error);
    const engine::VoiceId c = mixer.Add();
    EXPECT_EQ(c, b);
    std::vector<float> out(2 * 64, 9.0f);
    mixer.SetClip(c, clip);
    mixer.Play(c);
    mixer.Render(out.data(), 64);
    EXPECT_THAT(out, Each(0.5f));  // full volume again: nothing of the removed voice is left

    Mixer other(44100, 1);
    other.TakeVoices(mixer);
    EXPECT_EQ(other.voiceCount(), 2);
    EXPECT_EQ(mixer.voiceCount(), 0);
    EXPECT_EQ(other.state(c), VoiceState::Playing);
    EXPECT_THROW(other.TakeVoices(mixer), std::logic_error);  // it has voices of its own
}

// The start log says where each sound's first sample went in the output: a start waits for the
// block that mixes it, a pause before that only delays it, and an unpause or a second Play of a
// playing voice is no new start.
TEST(AudioMixer, StartsAreLoggedAtTheFrameTheirFirstSampleWasMixed) {
    Mixer mixer(48000, 2);
    const engine::VoiceId music = mixer.Add();
    const engine::VoiceId click = mixer.Add();
    const auto tone = Constant({0.1f}, 1.0, 24000);
    const auto blip = Constant({0.2f}, 0.001);
    mixer.SetClip(music, tone);
    mixer.SetClip(click, blip);
    mixer.SetVolume(click, 0.5f);
    mixer.Play(click);
    mixer.Render(nullptr, 256);  // not yet recording: this start is not kept
    mixer.RecordStarts(4);

    mixer.SetPosition(music, 0.25);
    mixer.Play(music);
    mixer.Pause(music);
    mixer.Render(nullptr, 256);  // paused: nothing of it mixed
    mixer.UnPause(music);
    mixer.Play(music);           // already playing
    mixer.Play(click);           // the click ended in the first block: stopped, so a new start
    mixer.Stop(click);
    mixer.Play(click);           // restarted before anything was mixed: one start
    std::vector<float> out(2 * 128);
    mixer.Render(out.data(), 128);
    EXPECT_FLOAT_EQ(out[0], 0.2f);  // both are heard from this block's first frame
    mixer.Pause(music);
    mixer.Render(nullptr, 64);
    mixer.UnPause(music);
    mixer.Render(nullptr, 64);

    const std::vector<engine::VoiceStart> starts = mixer.TakeStarts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].voice, music);
    EXPECT_EQ(starts[0].clip, tone.get());
    EXPECT_EQ(starts[0].outputFrame, 512);
    EXPECT_DOUBLE_EQ(starts[0].clipFrame, 6000.0);
    EXPECT_EQ(starts[1].voice, click);
    EXPECT_EQ(starts[1].clip, blip.get());
    EXPECT_EQ(starts[1].outputFrame, 512);
    EXPECT_DOUBLE_EQ(starts[1].clipFrame, 0.0);
    EXPECT_EQ(starts[1].volume, 0.5f);
    EXPECT_EQ(mixer.framesRendered(), 256 + 256 + 128 + 64 + 64);

    // Taken starts are gone; past the capacity they are counted, not kept.
    EXPECT_TRUE(mixer.TakeStarts().empty());
    for (int i = 0; i < 6; ++i) {
        mixer.Play(click);
        mixer.Render(nullptr, 64);
    }
    EXPECT_EQ(mixer.TakeStarts().size(), 4u);
    EXPECT_EQ(mixer.droppedStarts(), 2);
}

}  // namespace
