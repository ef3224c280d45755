// AudioSource on the engine's default virtual device, frame by frame at 1/60 s: play, pause, stop,
// positions set before and during play, the end of a clip, loop, volume, voices per source.

#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/VirtualAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using ::testing::ElementsAre;

constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<const AudioClip> Silence(double seconds, int frequency = 44100, int channels = 1) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * frequency));
    std::vector<float> samples(frames * static_cast<std::size_t>(channels), 0.0f);
    return AudioClip::FromPcm("silence", std::move(samples), channels, frequency);
}

class AudioSourceTest : public rr::test::EngineTest {
protected:
    AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip, const std::string& name = "Speaker") {
        auto& source = GameObject::Create(name).AddComponent<AudioSource>();
        source.setClip(std::move(clip));
        return source;
    }
};

TEST_F(AudioSourceTest, PlayingFromZeroReadsTheFrameClock) {
    AudioSource& source = MakeSource(Silence(3.0));
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    for (int k = 1; k <= 150; ++k) {
        engine_.RunFrame();
        ASSERT_NEAR(source.time(), k * kFrame, 1e-5) << "frame " << k;
    }
    EXPECT_TRUE(source.isPlaying());
}

// What the game does before a frame, and what the source reads after it.
struct Step {
    enum class Do { Nothing, Play, Pause, UnPause, Stop, SetTime } action;
    float seconds;  // for SetTime
    int frames;     // run after the action
    double time;    // expected, seconds
    bool playing;
};

TEST_F(AudioSourceTest, PlayPauseStopAndSetTimeAcrossFrames) {
    using D = Step::Do;
    const std::vector<Step> script{
        {D::SetTime, 0.5f, 0, 0.5, false},       // set while stopped ...
        {D::Nothing, 0.0f, 3, 0.5, false},       // ... and stopped it stays there
        {D::Play, 0.0f, 6, 0.6, true},           // starts from the time set
        {D::Play, 0.0f, 6, 0.7, true},           // playing already: goes on, no restart
        {D::Pause, 0.0f, 12, 0.7, false},        // pause holds over frames
        {D::SetTime, 1.25f, 0, 1.25, false},     // set while paused
        {D::Nothing, 0.0f, 6, 1.25, false},
        {D::UnPause, 0.0f, 6, 1.35, true},       // resumes from there
        {D::SetTime, 0.25f, 6, 0.35, true},      // set while playing jumps and plays on
        {D::Pause, 0.0f, 1, 0.35, false},
        {D::Play, 0.0f, 6, 0.45, true},          // Play resumes a paused source too
        {D::Stop, 0.0f, 0, 0.0, false},          // stop goes back to 0
        {D::UnPause, 0.0f, 6, 0.0, false},       // UnPause only resumes a paused source
        {D::Pause, 0.0f, 6, 0.0, false},         // Pause of a stopped source does nothing
        {D::Play, 0.0f, 3, 0.05, true},
    };
    AudioSource& source = MakeSource(Silence(2.0));
    for (std::size_t i = 0; i < script.size(); ++i) {
        const Step& s = script[i];
        switch (s.action) {
            case D::Nothing: break;
            case D::Play: source.Play(); break;
            case D::Pause: source.Pause(); break;
            case D::UnPause: source.UnPause(); break;
            case D::Stop: source.Stop(); break;
            case D::SetTime: source.SetTime(s.seconds); break;
        }
        engine_.RunFrames(s.frames);
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_NEAR(source.time(), s.time, 1e-5);
        EXPECT_EQ(source.isPlaying(), s.playing);
    }
}

TEST_F(AudioSourceTest, TheEndOfTheClipStopsOrWraps) {
    const struct {
        bool loop;
        int frames;
        double time;
        bool playing;
    } cases[] = {
        {false, 29, 29 * kFrame, true},
        {false, 30, 0.0, false},  // 0.5 s reached: stopped, reading 0 as after Stop
        {false, 45, 0.0, false},
        {true, 30, 0.0, true},
        {true, 45, 0.25, true},
        {true, 125, 125 * kFrame - 2.0, true},  // wrapped four times
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.loop ? "loop, " : "once, ") + std::to_string(c.frames) + " frames");
        AudioSource& source = MakeSource(Silence(0.5));
        source.setLoop(c.loop);
        source.Play();
        engine_.RunFrames(c.frames);
        EXPECT_NEAR(source.time(), c.time, 1e-5);
        EXPECT_EQ(source.isPlaying(), c.playing);
        Destroy(source.gameObject());
    }
    // A stopped source plays again from the start.
    AudioSource& source = MakeSource(Silence(0.5));
    source.Play();
    engine_.RunFrames(40);
    source.Play();
    engine_.RunFrames(6);
    EXPECT_NEAR(source.time(), 0.1, 1e-5);
}

TEST_F(AudioSourceTest, SetTimeIsClampedToTheClip) {
    const struct {
        float set;
        float time;
    } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.75f, 0.75f}, {1.5f, 1.5f}, {9.0f, 1.5f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.5f}};
    AudioSource& woken = MakeSource(Silence(1.5));
    auto& templ = GameObject::CreateTemplate("Template").AddComponent<AudioSource>();  // no voice: kept locally
    templ.setClip(Silence(1.5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        woken.SetTime(c.set);
        templ.SetTime(c.set);
        EXPECT_FLOAT_EQ(woken.time(), c.time);
        EXPECT_FLOAT_EQ(templ.time(), c.time);
    }
    AudioSource& empty = MakeSource(nullptr, "NoClip");
    empty.SetTime(1.0f);
    EXPECT_EQ(empty.time(), 0.0f);
}

TEST_F(AudioSourceTest, SetTimeAtTheEndThenPlay) {
    AudioSource& once = MakeSource(Silence(1.0));
    AudioSource& looping = MakeSource(Silence(1.0));
    looping.setLoop(true);
    for (AudioSource* s : {&once, &looping}) {
        s->SetTime(1.0f);
        s->Play();
    }
    engine_.RunFrames(3);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(once.time(), 0.0f);
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_NEAR(looping.time(), 3 * kFrame, 1e-5);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndAFadeEndsAtZero) {
    AudioSource& source = MakeSource(Silence(1.0));
    EXPECT_EQ(source.volume(), 1.0f);
    const struct {
        float set, read;
    } cases[] = {
        {0.5f, 0.5f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        source.setVolume(c.set);
        EXPECT_EQ(source.volume(), c.read) << c.set;
    }
    std::vector<float> fade;
    for (int i = 0; i < 5; ++i) {
        source.setVolume(source.volume() - 0.3f);
        fade.push_back(source.volume());
    }
    EXPECT_THAT(fade, ElementsAre(::testing::FloatEq(0.7f), ::testing::FloatNear(0.4f, 1e-6f),
                                  ::testing::FloatNear(0.1f, 1e-6f), 0.0f, 0.0f));
}

TEST_F(AudioSourceTest, SettingAClipStopsAndResets) {
    const auto first = Silence(2.0);
    AudioSource& source = MakeSource(first);
    source.Play();
    engine_.RunFrames(30);
    source.setClip(Silence(1.0));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    source.Play();
    engine_.RunFrames(30);
    source.setClip(first);  // any clip, the same one too
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_EQ(source.clip(), first);
}

TEST_F(AudioSourceTest, AnInstantiatedCopyHasItsOwnVoice) {
    AudioSource& original = MakeSource(Silence(3.0));
    original.setVolume(0.25f);
    original.setLoop(true);
    original.Play();
    engine_.RunFrames(30);
    EXPECT_EQ(engine_.audio().voiceCount(), 1);

    AudioSource& copy = engine::Instantiate(original);
    EXPECT_EQ(engine_.audio().voiceCount(), 2);
    EXPECT_EQ(copy.clip(), original.clip());
    EXPECT_EQ(copy.volume(), 0.25f);
    EXPECT_TRUE(copy.loop());
    EXPECT_FALSE(copy.isPlaying());  // playback is not copied
    EXPECT_EQ(copy.time(), 0.0f);

    copy.Play();
    original.Pause();
    engine_.RunFrames(6);
    EXPECT_NEAR(copy.time(), 0.1, 1e-5);
    EXPECT_NEAR(original.time(), 0.5, 1e-5);
    copy.Stop();
    EXPECT_TRUE(original.time() > 0.0f);
}

TEST_F(AudioSourceTest, OnlyWokenSourcesHaveVoicesAndDestroyedOnesLeave) {
    auto& templ = GameObject::CreateTemplate("Template").AddComponent<AudioSource>();
    templ.setClip(Silence(1.0));
    EXPECT_EQ(engine_.audio().voiceCount(), 0);
    AudioSource& a = engine::Instantiate(templ);
    AudioSource& b = engine::Instantiate(templ);
    EXPECT_EQ(engine_.audio().voiceCount(), 2);
    a.Play();
    b.Play();
    Destroy(a.gameObject());
    EXPECT_EQ(engine_.audio().voiceCount(), 2);  // until the end of the frame
    engine_.RunFrame();
    EXPECT_EQ(engine_.audio().voiceCount(), 1);
    EXPECT_TRUE(b.isPlaying());
    Destroy(b);  // the component alone
    engine_.RunFrame();
    EXPECT_EQ(engine_.audio().voiceCount(), 0);
    // A voice freed is reused by the next source, and starts clean.
    AudioSource& c = MakeSource(Silence(1.0));
    EXPECT_EQ(engine_.audio().voiceCount(), 1);
    EXPECT_FALSE(c.isPlaying());
    EXPECT_EQ(c.time(), 0.0f);
}

TEST_F(AudioSourceTest, DisablingOrDeactivatingStopsAndBlocksPlay) {
    engine::LogCapture log;
    AudioSource& source = MakeSource(Silence(2.0));
    source.Play();
    engine_.RunFrames(12);
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    source.Play();
    engine_.RunFrames(3);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log.count("cannot play while disabled or inactive"), 1);

    source.setEnabled(true);
    source.Play();
    engine_.RunFrames(6);
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    source.gameObject().SetActive(true);
    EXPECT_FALSE(source.isPlaying());

    AudioSource& empty = MakeSource(nullptr, "NoClip");
    empty.Play();
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_EQ(log.count("has no clip to play"), 1);
}

// Reads two sources in every FixedUpdate and Update: one already playing before the first frame,
// one it starts itself in its first Update.
class Listener final : public engine::Component {
    RR_COMPONENT(Listener)
public:
    Listener(AudioSource* early, AudioSource* late) : early(early), late(late) {}
    AudioSource* early;
    AudioSource* late;
    std::vector<double> earlyInUpdate, lateInUpdate;
    std::vector<std::pair<std::uint64_t, double>> earlyInFixedUpdate;  // frame, reading

protected:
    void FixedUpdate() override {
        earlyInFixedUpdate.emplace_back(engine::Engine::current().time().frameCount, early->time());
    }
    void Update() override {
        if (lateInUpdate.empty()) late->Play();
        earlyInUpdate.push_back(early->time());
        lateInUpdate.push_back(late->time());
    }
};

// The device moves on right after the clock, before physics and Update: a frame's hooks all read
// the position up to that frame.
TEST_F(AudioSourceTest, HooksReadThePositionUpToTheirOwnFrame) {
    AudioSource& early = MakeSource(Silence(2.0), "Early");
    AudioSource& late = MakeSource(Silence(2.0), "Late");
    early.Play();
    auto& listener = GameObject::Create("Listener").AddComponent<Listener>(&early, &late);
    engine_.RunFrames(6);
    ASSERT_EQ(listener.earlyInUpdate.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(listener.earlyInUpdate[i], static_cast<double>(i + 1) * kFrame, 1e-5) << "frame " << i + 1;
        EXPECT_NEAR(listener.lateInUpdate[i], static_cast<double>(i) * kFrame, 1e-5) << "frame " << i + 1;
    }
    ASSERT_FALSE(listener.earlyInFixedUpdate.empty());
    for (const auto& [frame, reading] : listener.earlyInFixedUpdate)
        EXPECT_NEAR(reading, static_cast<double>(frame) * kFrame, 1e-5) << "physics step in frame " << frame;
}

TEST_F(AudioSourceTest, SwitchingDevicesKeepsTheVoicesPlaying) {
    AudioSource& source = MakeSource(Silence(2.0));
    source.setVolume(0.5f);
    source.Play();
    engine_.RunFrames(30);
    engine_.SetAudioDevice(std::make_unique<engine::VirtualAudioDevice>(44100, 1));
    EXPECT_EQ(engine_.audio().frequency(), 44100);
    EXPECT_EQ(engine_.audio().voiceCount(), 1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5, 1e-5);
    engine_.RunFrames(30);
    EXPECT_NEAR(source.time(), 1.0, 1e-5);
    engine_.SetAudioDevice(nullptr);  // back to a default virtual device
    EXPECT_EQ(engine_.audio().name(), "virtual");
    EXPECT_EQ(engine_.audio().frequency(), 48000);
    EXPECT_NEAR(source.time(), 1.0, 1e-5);
    source.Stop();
}

// The engine's device is made with the engine, so its clock counts from the first frame even
// when a frame is no whole number of output frames (1/144 s at 48 kHz is 333 1/3 of them): a song
// started later still lands on the same output frame as in every other run.
TEST(EngineAudio, TheDeviceCountsFromTheEnginesFirstFrame) {
    engine::EngineConfig config;
    config.fixedFrameTime = 1.0 / 144.0;
    engine::Engine engine(config);
    engine.RunFrames(2);  // nothing has asked for the device yet
    auto* device = dynamic_cast<engine::VirtualAudioDevice*>(&engine.audio());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->framesAdvanced(), 666);  // 666 2/3: the two thirds are owed

    auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.setClip(Silence(1.0, 48000));
    source.Play();
    engine.RunFrame();
    EXPECT_NEAR(source.time(), 334.0 / 48000.0, 1e-7) << "the owed two thirds make a whole output frame";
}

}  // namespace
