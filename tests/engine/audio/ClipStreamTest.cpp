// A streamed clip in the mixer: what is not decoded yet is not played and not counted as played;
// a device whose clock may wait gets every sample, the same as a clip decoded whole.

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipStream.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/VirtualAudioDevice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

using engine::AudioClip;

std::vector<std::uint8_t> ToneFile() {
    std::ifstream in(RR_TEST_DATA_DIR "/audio/tone_440l_660r_22050.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ClipStream, AVoiceHoldsWhereDecodingIsBehindAndPlaysOnOnceItCatchesUp) {
    const auto clip = AudioClip::DecodeOnDemand("tone", ToneFile(), 0);  // not prepared: nothing decoded
    engine::Mixer mixer(clip->frequency(), 2);
    const engine::VoiceId voice = mixer.Add();
    mixer.SetClip(voice, clip);
    mixer.Play(voice);
    std::vector<float> out(2 * 512, 1.0f);
    mixer.Render(out.data(), 512);
    EXPECT_EQ(mixer.Position(voice), 0.0) << "silence is not music time";
    EXPECT_EQ(mixer.state(voice), engine::VoiceState::Playing);
    for (float s : out) ASSERT_EQ(s, 0.0f);

    clip->stream()->WaitFor(0, 1024);
    mixer.Render(out.data(), 512);
    EXPECT_DOUBLE_EQ(mixer.Position(voice), 512.0 / clip->frequency());
    std::vector<float> expected(2 * 512);
    clip->ReadFrames(0, expected);
    EXPECT_EQ(out, expected);
}

TEST(ClipStream, ADeviceThatOnlyMovesPositionsNeverWaitsForTheDecoder) {
    const auto clip = AudioClip::DecodeOnDemand("tone", ToneFile(), 0);
    engine::Mixer mixer(clip->frequency(), 2);
    const engine::VoiceId voice = mixer.Add();
    mixer.SetClip(voice, clip);
    mixer.Play(voice);
    mixer.Render(nullptr, 1000);
    EXPECT_DOUBLE_EQ(mixer.Position(voice), 1000.0 / clip->frequency());
}

// The capture of a streamed song is the capture of the same song decoded whole (to 16 bits),
// started from the middle as a later note would be: the clock waits for the decoder.
TEST(ClipStream, ACapturingVirtualDeviceHearsEverySampleFromAnyStart) {
    const auto file = ToneFile();
    const auto whole = AudioClip::Decode("tone", file);
    const auto streamed = AudioClip::DecodeOnDemand("tone", file);  // resampled to the output rate
    const auto resampled = AudioClip::Resampled(whole, engine::kOutputFrequency);
    std::vector<float> captures[2];
    int i = 0;
    for (const auto& clip : {streamed, resampled}) {
        engine::VirtualAudioDevice device;
        device.SetCapture(true);
        const engine::VoiceId voice = device.AddVoice();
        device.SetClip(voice, clip);
        device.SetPosition(voice, 0.25);
        device.Play(voice);
        for (int frame = 0; frame < 20; ++frame) device.BeginFrame(1.0 / 60.0);
        EXPECT_EQ(device.State(voice), engine::VoiceState::Stopped);
        captures[i++] = device.captured();
    }
    ASSERT_EQ(captures[0].size(), captures[1].size());
    for (std::size_t s = 0; s < captures[0].size(); ++s) ASSERT_NEAR(captures[0][s], captures[1][s], 1.0f / 32767) << s;
}

}  // namespace
