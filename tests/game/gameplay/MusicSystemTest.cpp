/*
 * Drives a MusicSystem frame by frame and checks the time and note index it announces, how it
 * pauses, resumes and stops, and how it fades the volume after a win. Each clock sits on one
 * object together with a TextSongData for the notes and an AudioSource for playback. Listeners
 * record both events into lists, and tests clear those lists to look at one stretch of frames.
 * Frames advances time by 1/60 s per frame, which is where the expected numbers come from.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/MusicSystem.h"
#include "game/song/TextSongData.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SongText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace rr {
namespace {

class MusicSystemTest : public test::EngineTest {
protected:
    // A clock over a 10 s clip with notes at the given times.
    MusicSystem& MakeClock(std::initializer_list<float> noteTimes) {
        // The notes are loaded and the audio source assigned before LoadWithSetting, and the
        // listeners are attached last, so the lists hold only what happens after setup. source_
        // follows the newest clock when a test makes several.
        auto& go = engine::GameObject::Create("Gameplay");
        auto& song = go.AddComponent<TextSongData>();
        std::string text = "header";
        int id = 0;
        for (float t : noteTimes) text += "\n" + test::NoteLine(id++, t);
        song.LoadSong(text);
        source_ = &go.AddComponent<engine::AudioSource>();
        auto& clock = go.AddComponent<MusicSystem>();
        clock.music = source_;
        MapSetting setting;
        setting.music = engine::AudioClip::FromPcm("song", std::vector<float>(441000, 0.0f), 1, 44100);
        clock.LoadWithSetting(setting);
        clock.OnMusicTimeChanged.AddListener([this](float t) { times_.push_back(t); });
        clock.OnMusicNoteIndexChanged.AddListener([this](int i, float t) { indices_.emplace_back(i, t); });
        return clock;
    }

    engine::AudioSource* source_ = nullptr;
    std::vector<float> times_;
    std::vector<std::pair<int, float>> indices_;
};

TEST_F(MusicSystemTest, TheIndexCountsNotesStrictlyBeforeTheMusicTime) {
    MusicSystem& clock = MakeClock({1.0f, 1.5f, 2.0f});
    // A note exactly at the music time is not counted yet: 2.0 gives 2 and 2.01 gives 3.
    const std::pair<float, int> steps[] = {{1.5f, 1}, {1.6f, 2}, {2.0f, 2}, {2.01f, 3}, {9.0f, 3}, {0.5f, 3}};
    for (const auto& [time, index] : steps) {
        clock.SetTime(time);
        EXPECT_EQ(clock.CurrentMusicNoteIndex(), index) << "at " << time;
        EXPECT_EQ(clock.GetNoteIndex(), index);
    }
    // Every forced update announces, moved or not; the last one at an earlier time keeps the index.
    ASSERT_EQ(indices_.size(), std::size(steps));
    EXPECT_EQ(indices_.back(), std::make_pair(3, 0.5f));
}

TEST_F(MusicSystemTest, SetTimeOnAFreshClockAnnouncesOnce) {
    MusicSystem& clock = MakeClock({1.0f, 2.0f, 6.0f});
    clock.SetTime(5.0f);
    // The jump to 5 s passes two notes but announces once, with the final index.
    EXPECT_EQ(indices_, (std::vector<std::pair<int, float>>{{2, 5.0f}}));
    EXPECT_EQ(times_, std::vector<float>{5.0f});
    EXPECT_FALSE(source_->isPlaying());
    Frames(10);  // set, not started: the music waits and nothing is announced
    EXPECT_EQ(indices_.size(), 1u);
    EXPECT_FLOAT_EQ(clock.GetTime(), 5.0f);
}

TEST_F(MusicSystemTest, PlayingMusicAnnouncesEveryFrameAndEachPassedNote) {
    MusicSystem& clock = MakeClock({0.05f, 0.1f, 0.5f});
    clock.PlayMusic();
    EXPECT_EQ(indices_, (std::vector<std::pair<int, float>>{{0, 0.0f}}));  // the forced update of the start
    // Drops the announcement of the start so the counts below cover played frames only.
    indices_.clear();
    times_.clear();

    clock.PlayMusic();  // already playing: nothing
    EXPECT_TRUE(indices_.empty());
    EXPECT_TRUE(times_.empty());

    Frames(9);  // 0.15 s: past the first two notes
    ASSERT_EQ(times_.size(), 9u);
    for (std::size_t k = 0; k < times_.size(); ++k) EXPECT_NEAR(times_[k], (k + 1) / 60.0, 1e-5) << "frame " << k + 1;
    // During play the index is announced only when it changes, unlike the time, which is announced
    // on each of the nine frames.
    ASSERT_EQ(indices_.size(), 2u);
    EXPECT_EQ(indices_[0].first, 1);
    EXPECT_NEAR(indices_[0].second, 4 / 60.0, 1e-5);  // the first frame past 0.05 s
    EXPECT_EQ(indices_[1].first, 2);
    // Frame 6 lands on the note at 0.1 s, which is not strictly before it, so the count moves on
    // frame 7.
    EXPECT_NEAR(indices_[1].second, 7 / 60.0, 1e-5);
}

TEST_F(MusicSystemTest, PausedOrStoppedMusicStandsStill) {
    MusicSystem& clock = MakeClock({0.2f, 0.4f});
    clock.PlayMusic();
    Frames(6);
    clock.PauseMusic();
    times_.clear();
    indices_.clear();
    Frames(30);
    EXPECT_TRUE(times_.empty());
    EXPECT_TRUE(indices_.empty());
    EXPECT_NEAR(clock.GetTime(), 0.1f, 1e-5);

    clock.PlayMusic();  // resumes from the kept position
    Frames(7);
    // Six frames before the pause and seven after give about 0.217 s; the 30 paused frames add
    // nothing. That is past the note at 0.2 s, hence index 1 below.
    EXPECT_NEAR(clock.GetTime(), 0.1f + 7 / 60.0f, 1e-5);
    EXPECT_EQ(clock.CurrentMusicNoteIndex(), 1);

    clock.PauseMusic();
    clock.UnPauseMusic();
    EXPECT_TRUE(source_->isPlaying());

    clock.StopMusic();
    EXPECT_FALSE(source_->isPlaying());
    times_.clear();
    Frames(5);
    EXPECT_TRUE(times_.empty());
    EXPECT_EQ(clock.CurrentMusicNoteIndex(), 1);  // a stop rewinds the audio, not the index
}

TEST_F(MusicSystemTest, TheWinFadesOverTheEndPadding) {
    struct Case {
        float padding;
        float afterQuarterSecond;  // volume 15 frames after the win
        float afterHalfSecond;
    };
    // The volume falls by 1 / padding per second. With padding 0.5, 15 frames or 0.25 s leave 1 -
    // 0.25 * 2 = 0.5; with padding 1 they leave 0.75. A negative padding does not fade at all, and
    // zero silences the music at once.
    const Case cases[] = {{0.5f, 0.5f, 0.0f}, {1.0f, 0.75f, 0.5f}, {-0.5f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        MusicSystem& clock = MakeClock({1.0f});
        clock.endTimePadding = c.padding;
        clock.PlayMusic();
        clock.OnPlayerWin();
        Frames(15);
        EXPECT_NEAR(source_->volume(), c.afterQuarterSecond, 1e-4) << "padding " << c.padding;
        Frames(15);
        EXPECT_NEAR(source_->volume(), c.afterHalfSecond, 1e-4) << "padding " << c.padding;
        // A padding of 0 has no finite 1 / padding, so the volume must still come out as a real
        // number.
        EXPECT_FALSE(std::isnan(source_->volume()));
        // Each case builds its own object, so the old clock is destroyed and a frame run before
        // the next one is made.
        engine::Destroy(clock.gameObject());
        Frames(1);
    }
}

TEST_F(MusicSystemTest, ThePausedFadeWaitsForTheMusic) {
    MusicSystem& clock = MakeClock({1.0f});
    clock.endTimePadding = 0.5f;
    clock.PlayMusic();
    clock.OnPlayerWin();
    EXPECT_FLOAT_EQ(clock.fadeOutSpeed(), 2.0f);
    clock.PauseMusic();
    // 30 frames are 0.5 s, enough for the whole fade if the music were playing.
    Frames(30);
    EXPECT_FLOAT_EQ(source_->volume(), 1.0f);
}

TEST_F(MusicSystemTest, ACopiedGameplayObjectPlaysItsOwnMusic) {
    MusicSystem& clock = MakeClock({1.0f});
    engine::GameObject& copy = engine::Instantiate(clock.gameObject());
    auto* copiedClock = copy.GetComponent<MusicSystem>();
    ASSERT_NE(copiedClock, nullptr);
    // The original's music points at its own source; the copy must point at the source copied with
    // it, or playing the copy would start the original.
    EXPECT_EQ(copiedClock->music.get(), copy.GetComponent<engine::AudioSource>());
    copiedClock->PlayMusic();
    EXPECT_TRUE(copy.GetComponent<engine::AudioSource>()->isPlaying());
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(MusicSystemTest, TheSceneReachesItThroughTheAccessor) {
    MusicSystem& clock = MakeClock({1.0f});
    // The test registers nothing itself: creating the component is enough for Instance to find it.
    EXPECT_EQ(MusicSystem::Instance(), &clock);
}

}  // namespace
}  // namespace rr
