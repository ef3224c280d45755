// The SDL device on SDL's "disk" driver, which writes what the device is fed to a raw file and
// paces itself like real hardware: a played clip must come out sample for sample, and the source's
// position must rise steadily while it plays.

#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioSource;

using rr::test::ScopedEnv;

std::vector<float> ReadFloats(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> out;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) out.push_back(v);
    return out;
}

TEST(SdlAudioDevice, PlaysAClipThroughTheDiskDriver) {
    const auto raw = std::filesystem::path(::testing::TempDir()) / "rr-sdl-audio-disk.raw";
    std::filesystem::remove(raw);
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv file("SDL_DISKAUDIOFILE", raw.string());

    std::string error;
    auto device = engine::SdlAudioDevice::Open(error);
    if (!device) GTEST_SKIP() << "SDL's disk audio driver cannot open here: " << error;
    EXPECT_EQ(device->name(), "SDL disk");
    EXPECT_EQ(device->channels(), 2);
    const int rate = device->frequency();

    // 0.3 s of stereo at the device's rate (no resampling: the file must hold the very samples):
    // a 441 Hz sine on the left, a slower ramp on the right, neither ever exactly 0.
    const int frames = rate * 3 / 10;
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i) {
        samples.push_back(0.5f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 441.0 * i / rate)) + 0.25f);
        samples.push_back(-0.1f - 0.8f * static_cast<float>(i % 1000) / 1000.0f);
    }
    const auto clip = AudioClip::FromPcm("probe", samples, 2, rate);

    std::vector<float> readings;
    {
        engine::EngineConfig config;
        config.fixedFrameTime.reset();  // the real clock
        engine::Engine engine(config);
        engine.SetAudioDevice(std::move(device));
        engine.scenes().Register("Sound", [] {});
        engine.scenes().LoadScene("Sound");
        auto& source = engine::GameObject::Create("Speaker").AddComponent<AudioSource>();
        source.setClip(clip);
        source.Play();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (source.isPlaying() && std::chrono::steady_clock::now() < deadline) {
            engine.RunFrame();
            const float t = source.time();
            if (source.isPlaying()) readings.push_back(t);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(source.isPlaying()) << "still playing after 3 s";
        EXPECT_EQ(source.time(), 0.0f);
    }  // the engine closes the device, which flushes the file

    // How many readings there are depends on the machine's load; every one must be in order.
    ASSERT_GT(readings.size(), 5u);
    for (std::size_t i = 1; i < readings.size(); ++i)
        ASSERT_GE(readings[i], readings[i - 1]) << "reading " << i << " went back";
    EXPECT_GE(readings.front(), 0.0f);
    EXPECT_GT(readings.back(), readings.front());
    EXPECT_LE(readings.back(), clip->length());

    const std::vector<float> out = ReadFloats(raw);
    std::filesystem::remove(raw);
    // Silence until the source started, then the clip sample for sample, then silence again.
    std::size_t start = 0;
    while (start < out.size() && out[start] == 0.0f) ++start;
    ASSERT_EQ(start % 2, 0u) << "the clip must start on a frame";
    ASSERT_GE(out.size(), start + samples.size()) << "the file holds " << out.size() << " samples";
    for (std::size_t i = 0; i < samples.size(); ++i) ASSERT_EQ(out[start + i], samples[i]) << "sample " << i;
    for (std::size_t i = start + samples.size(); i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "sample " << i;
}

}  // namespace
