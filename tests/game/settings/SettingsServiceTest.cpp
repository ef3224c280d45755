// The player's settings in a started game: read from and written to the preference store (bad
// values repaired with a warning), and applied the moment they change: the volumes on the mixer's
// voices, reduced motion on the particle bursts, the frame-rate meter, full screen on the window.

#include "tests/game/gameplay/GameplaySceneRig.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/audio/ButtonSounds.h"
#include "game/audio/LevelSounds.h"
#include "game/audio/SoundEffects.h"
#include "game/data/PlayerPrefsStorage.h"
#include "game/devtools/CheckFPS.h"
#include "game/gameplay/MusicSystem.h"
#include "game/gameplay/ParticleWrapper.h"
#include "game/settings/FullscreenSync.h"
#include "game/settings/SettingsService.h"

#include <gtest/gtest.h>

#include <vector>

namespace rr {
namespace {

// The helpers dereference what Find and Instance return without checking, so they may be used only
// while the started game holds both objects.
class SettingsServiceTest : public test::GameplaySceneRig {
protected:
    static SettingsService& Service() { return *SettingsService::Find(); }
    static PlayerPrefsStorage& Storage() { return *SingletonMono<PlayerPrefsStorage>::Instance(); }
};

TEST_F(SettingsServiceTest, AChangeIsStoredAndReachesTheFileWithTheNextFlush) {
    ASSERT_NE(SettingsService::Find(), nullptr) << "the loading scene makes the service";
    int announced = 0;
    std::vector<std::int32_t> offsets;
    engine::Connection changed = Service().OnChanged.AddListener([&](const PlayerSettings&, const PlayerSettings&) { ++announced; });
    engine::Connection offset = Service().OnAudioOffsetChanged.AddListener([&](std::int32_t ms) { offsets.push_back(ms); });
    EXPECT_TRUE(Service().SetMusicVolume(0.4f));
    EXPECT_FALSE(Service().SetMusicVolume(0.4f)) << "the same value is no change";
    // Three steps down give -15, which is 5 ms a step from an offset of 0. A thousand steps up
    // would pass the upper bound and stop on it, and one more step then changes nothing and
    // returns false.
    EXPECT_TRUE(Service().StepAudioOffset(-3));
    EXPECT_TRUE(Service().StepAudioOffset(1000)) << "steps stop at the bound";
    EXPECT_FALSE(Service().StepAudioOffset(1));
    // The three announcements are the first volume change and the two offset steps that took
    // effect. The offset listener hears only the two steps, not the volume.
    EXPECT_EQ(announced, 3);
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{-15, PlayerSettings::kMaxAudioOffsetMs}));
    // Both listeners write to locals of this test by reference, so they are disconnected while
    // those locals still exist.
    changed.Disconnect();
    offset.Disconnect();

    Storage().SaveIfNeeded();
    // A second store opened on the same path sees what was written to the file, not what the
    // running game's storage holds in memory, so the flush above has to come first.
    const engine::PreferenceStore reopened(data_.path());
    std::vector<std::string> repairs;
    const PlayerSettings read = PlayerSettings::FromJson(
        nlohmann::json::parse(reopened.GetString(SettingsService::kPreferenceKey)), repairs);
    EXPECT_EQ(read, Service().settings());
    EXPECT_EQ(read.musicVolume, 0.4f);
}

TEST_F(SettingsServiceTest, AStoredValueThatCannotBeIsRepairedWithAWarningAndStoredRepaired) {
    // The text goes straight into the storage, past the service's setters, so the bad values are
    // first met by Load.
    Storage().SaveString(SettingsService::kPreferenceKey, R"({"musicVolume": 3, "effectsVolume": 0.5, "audioOffsetMs": -900})");
    engine::LogCapture log;
    Service().Load();
    EXPECT_EQ(Service().settings().musicVolume, 1.0f);
    EXPECT_EQ(Service().settings().effectsVolume, 0.5f) << "the sound values are kept";
    EXPECT_EQ(Service().audioOffsetMs(), PlayerSettings::kMinAudioOffsetMs);
    // One warning for each repaired value: the music volume 3 becomes 1 and the offset -900
    // becomes the lower bound. The valid 0.5 adds none.
    EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 2u);
    std::vector<std::string> repairs;
    PlayerSettings::FromJson(nlohmann::json::parse(Storage().LoadString(SettingsService::kPreferenceKey, "")), repairs);
    EXPECT_TRUE(repairs.empty()) << "the store now holds the repaired settings";
}

TEST_F(SettingsServiceTest, ATextThatCannotBeReadIsKeptAsideAndTheDefaultsAreUsed) {
    // A setting is changed first, so that finding the defaults afterwards proves that Load
    // replaced the settings held in memory.
    Service().SetReducedMotion(true);
    Storage().SaveString(SettingsService::kPreferenceKey, "{not json");
    engine::LogCapture log;
    Service().Load();
    EXPECT_EQ(Service().settings(), PlayerSettings{});
    // The unreadable text is copied unchanged to a second key, made of the usual key and a suffix,
    // so falling back to the defaults does not lose it.
    EXPECT_EQ(Storage().LoadString(std::string(SettingsService::kPreferenceKey) + ".unreadable", ""), "{not json");
    EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 1u);
}

TEST_F(SettingsServiceTest, TheVolumesReachTheLevelsVoicesAtOnce) {
    UseSong(test::SongText(20), 5.0f);
    ASSERT_NE(Open(), nullptr);
    // The voices are fetched before the volumes change, so the checks below show that sources
    // which already exist are updated, not just those made later.
    engine::AudioSource* music = MusicSystem::Instance()->music.get();
    auto* sounds = engine_.FindObjectOfType<LevelSounds>();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(sounds, nullptr);
    engine::AudioSource* landing = sounds->source(sounds::kLanding);
    ASSERT_NE(landing, nullptr);

    Service().SetMusicVolume(0.3f);
    Service().SetEffectsVolume(0.6f);
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    EXPECT_FLOAT_EQ(landing->volume(), 0.6f);
    EXPECT_FLOAT_EQ(SingletonMono<ButtonSounds>::Instance()->source()->volume(), 0.6f);

    // What the mixer plays: the landing sound starts at the effects volume.
    engine_.audio().RecordVoiceStarts(16);
    // Recording is switched on before the sound plays, and frames are run before the starts are
    // collected, so that this start is among them.
    landing->Play();
    engine_.RunFrames(2);
    bool heard = false;
    // Other sounds may start in the same frames, so only starts with the landing clip are
    // compared. Without the heard flag the loop would pass even if the clip never started.
    for (const engine::VoiceStart& start : engine_.audio().TakeVoiceStarts())
        if (start.clip == landing->clip().get()) {
            heard = true;
            EXPECT_FLOAT_EQ(start.volume, 0.6f);
        }
    EXPECT_TRUE(heard);
}

TEST_F(SettingsServiceTest, ReducedMotionPlaysSmallerBurstsAndLeavesTheTemplatesCount) {
    engine::GameObject& effect = engine::GameObject::Create("Effect");
    auto& particles = effect.AddComponent<engine::ParticleSystem>();
    particles.burstCount = 12;
    auto& wrapper = effect.AddComponent<ParticleWrapper>();
    wrapper.particle = &particles;
    wrapper.Play();
    EXPECT_EQ(particles.particles().size(), 12u);
    // The first burst is stopped before the second one plays; the count of 3 below then shows that
    // none of its 12 particles are left.
    particles.Stop();
    Service().SetReducedMotion(true);
    wrapper.Play();
    // A burst of 12 is reduced to 3, a quarter. The same share of 2 would be less than one
    // particle, which is why the last check expects 1. The template's own burstCount stays 12, so
    // turning the setting off again needs no restoring.
    EXPECT_EQ(particles.particles().size(), 3u);
    EXPECT_EQ(particles.burstCount, 12);
    EXPECT_EQ(ParticleWrapper::ReducedBurst(2), 1) << "a small burst keeps one particle";
}

TEST_F(SettingsServiceTest, TheFrameRateMeterShowsWhenTheSettingAsks) {
    Service().SetShowFrameRate(true);
    ASSERT_FALSE(CheckFPS::IsNull());
    EXPECT_TRUE(CheckFPS::Instance()->render);
    Service().SetShowFrameRate(false);
    EXPECT_FALSE(CheckFPS::Instance()->render);
}

TEST_F(SettingsServiceTest, FullScreenFollowsTheSettingAndTheToggleIsRemembered) {
    std::vector<bool> window;
    bool refuse = false;
    // The callback stands in for the window: it notes each state asked for and reports whether the
    // change worked. It captures refuse by reference, so the test can make later requests fail.
    FullscreenSync sync([&](bool on) {
        window.push_back(on);
        return !refuse;
    });
    Service().SetFullscreen(true);  // as a stored setting read at start
    sync.Frame(false);
    sync.Frame(false);
    EXPECT_EQ(window, std::vector<bool>{true}) << "the window is told once";
    // The argument says whether the toggle was pressed in this frame. With the setting on, it
    // switches the setting off and passes that on to the window within the same call.
    sync.Frame(true);  // F11
    EXPECT_EQ(window, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Service().settings().fullscreen) << "the toggle is the setting, so it is remembered";
    Service().SetFullscreen(true);  // the settings screen's switch
    refuse = true;
    engine::LogCapture log;
    // The window is asked once more, and the refusal is logged as one warning instead of being
    // passed over in silence.
    sync.Frame(false);
    EXPECT_EQ(window.back(), true);
    EXPECT_EQ(log.texts(engine::LogLevel::Warning).size(), 1u);
}

}  // namespace
}  // namespace rr
