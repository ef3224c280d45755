// The composer on songs of our own: where a level starts, the end padding, the developer jump,
// pausing, and a song without notes. The run-wide services come from the real loading scene; the
// song is made here and put in as the current song.

#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/data/MemoryStorage.h"
#include "game/data/PlayerData.h"
#include "game/data/SongContent.h"
#include "game/data/SongPlayData.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/MusicSystem.h"
#include "game/scenes/GameplayScene.h"
#include "game/scenes/LoadingRun.h"
#include "game/scenes/LoadingScene.h"
#include "game/services/AnalyticService.h"
#include "game/song/SongData.h"
#include "tests/game/gameplay/GameplaySceneRig.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rr {
namespace {

using State = GameplayComposer::State;
using test::SongText;
using ComposerTest = test::GameplaySceneRig;

struct StartCase {
    std::set<int> linked;
    std::optional<int> resume;
    int expectedStart;
};

class ComposerStart : public ComposerTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(ComposerStart, BuildsFromTheFirstNoteOfTheChainHoldingTheResumeIndex) {
    UseSong(SongText(70, GetParam().linked));
    GameplayComposer* composer = Open(GetParam().resume);
    ASSERT_NE(composer, nullptr);
    ASSERT_TRUE(composer->composed());
    EXPECT_EQ(composer->startNoteIndex(), GetParam().expectedStart);
    EXPECT_EQ(composer->inputNoteIndex->text, std::to_string(GetParam().expectedStart));
    EXPECT_EQ(composer->state(), State::Ready);
    // The start note lies kStartTimePadding × kLengthFactor in front of the runner, and the music
    // waits there.
    const MapSetting& s = *composer->mapSetting;
    const float noteTime = SongData::Instance()->notes[static_cast<std::size_t>(GetParam().expectedStart)].time;
    const float depth = composer->mapGenerator->transform().position().z + s.TrackDepth(noteTime);
    EXPECT_NEAR(depth, s.kStartTimePadding * s.kLengthFactor, 1e-3f);
    EXPECT_FLOAT_EQ(composer->musicSystem->GetTime(), noteTime);
}

std::set<int> Range(int from, int to) {
    std::set<int> r;
    for (int i = from; i <= to; ++i) r.insert(i);
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposerStart,
    ::testing::Values(StartCase{Range(53, 57), 57, 53},  // inside a chain: its first note
                      StartCase{Range(53, 56), 57, 57},  // 57 ends a chain: it starts a platform of its own
                      StartCase{Range(0, 4), 3, 0},      // a chain from note 0
                      StartCase{{}, -5, 0},              // a negative developer jump
                      StartCase{{}, std::nullopt, 0},    // nothing stored
                      StartCase{{}, 70, 69},             // a death after the last note: the last note
                      StartCase{Range(66, 68), 70, 69}));  // ... also when it ends a chain

TEST_F(ComposerTest, EndPaddingIsWhatIsLeftOfTheClipAfterTheLastNoteAtMostTheLimit) {
    struct Case {
        int notes;
        float firstTime, expected;  // with a 100 s clip and kMaxEndTimePadding 1
    };
    for (const Case c : {Case{99, 1.5f, 0.7f}, Case{98, 1.0f, 1.0f}}) {
        UseSong(SongText(c.notes, {}, c.firstTime), 100.0f);
        GameplayComposer* composer = Open();
        ASSERT_TRUE(composer->composed());
        ASSERT_FLOAT_EQ(composer->mapSetting->kMaxEndTimePadding, 1.0f);
        EXPECT_NEAR(composer->musicSystem->endTimePadding, c.expected, 1e-4f) << c.notes;
        EXPECT_NEAR(composer->mapGenerator->endTimePadding, c.expected, 1e-4f);
    }
}

TEST_F(ComposerTest, ASongWithoutNotesIsRefusedBeforeAnyTrackIsBuilt) {
    UseSong("id\tname\ttime");
    std::vector<std::string> errors;
    const auto sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    GameplayComposer* composer = Open();
    engine::Log::RemoveSink(sink);
    ASSERT_NE(composer, nullptr);
    EXPECT_FALSE(composer->composed());
    EXPECT_EQ(composer->mapGenerator->transform().childCount(), 0);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("has no notes"), std::string::npos) << errors.front();
}

TEST_F(ComposerTest, TheDeveloperJumpStoresOnlyANoteIndexThatParsesAndExists) {
    struct Case {
        const char* typed;
        int stored;
    };
    for (const Case c : {Case{"12", 12}, Case{"-3", -3}, Case{"abc", 5}, Case{"70", 5}, Case{"7x", 5}, Case{"", 5}}) {
        UseSong(SongText(70));
        GameplayComposer* composer = Open(5);
        ASSERT_TRUE(composer->composed());
        composer->inputNoteIndex->text = c.typed;
        composer->FastFoward();
        EXPECT_EQ(Scene().Load<std::int32_t>(GameplayComposer::kLastPlayedNoteIndexKey, 0), c.stored) << c.typed;
        // The revive happens in every case: a new composer builds from the stored note.
        GameplayComposer* again = WaitForNewLevel(composer);
        ASSERT_NE(again, nullptr) << c.typed;
        EXPECT_EQ(again->startNoteIndex(), std::max(0, c.stored)) << c.typed;
    }
}

TEST_F(ComposerTest, TouchesMoveTheStatesAndPausingBeforeTheMusicLeavesItAlone) {
    UseSong(SongText(20));
    GameplayComposer* composer = Open();
    ASSERT_TRUE(composer->composed());
    int plays = 0, pauses = 0, unpauses = 0;
    composer->OnPlay.AddListener([&] { ++plays; });
    composer->OnPause.AddListener([&] { ++pauses; });
    composer->OnUnPause.AddListener([&] { ++unpauses; });
    SingletonMono<PlayerData>::Instance()->playerRecord.numberOfSongCompleted = 0;  // the tutorial

    composer->OnTouchEnded();  // Ready: nothing
    EXPECT_EQ(composer->state(), State::Ready);
    composer->OnTouchBegin();
    EXPECT_EQ(composer->state(), State::Play);
    composer->OnTouchEnded();  // before the begin trigger: the music was never started
    EXPECT_EQ(composer->state(), State::Pause);
    EXPECT_FALSE(composer->musicShouldBeStarted());
    EXPECT_EQ(engine_.time().timeScale, 0.0);
    const float track = composer->mapGenerator->transform().position().z;
    engine_.RunFrames(10);
    EXPECT_EQ(composer->mapGenerator->transform().position().z, track);
    composer->OnTouchBegin();
    EXPECT_EQ(composer->state(), State::Play);
    EXPECT_EQ(engine_.time().timeScale, 1.0);
    EXPECT_EQ(plays, 1);  // resuming does not play again
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(unpauses, 1);
    engine_.RunFrames(10);
    EXPECT_LT(composer->mapGenerator->transform().position().z, track);
}

TEST_F(ComposerTest, ResumingAPauseAfterTheBeginTriggerPlaysTheMusicOnFromWhereItHeld) {
    UseSong(SongText(20), 30.0f);
    GameplayComposer* composer = Open();
    ASSERT_TRUE(composer->composed());
    SingletonMono<PlayerData>::Instance()->playerRecord.numberOfSongCompleted = 0;  // the tutorial
    composer->OnTouchBegin();
    ASSERT_TRUE(engine_.RunUntil([&] { return composer->musicShouldBeStarted(); }, 600));
    engine_.RunFrames(30);
    engine::AudioSource& music = *composer->musicSystem->music;
    ASSERT_TRUE(music.isPlaying());

    composer->OnTouchEnded();
    EXPECT_FALSE(music.isPlaying());
    const float heldAt = composer->musicSystem->GetTime();
    engine_.RunFrames(10);
    composer->OnTouchBegin();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(composer->musicSystem->GetTime(), heldAt);

    // Resuming plays the music, as the begin trigger does: a source that was stopped rather than
    // paused in the meantime (its output lost, say) plays again too, where merely un-pausing would
    // leave the level running in silence.
    composer->OnTouchEnded();
    music.Stop();
    composer->OnTouchBegin();
    EXPECT_EQ(composer->state(), State::Play);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(ComposerTest, TheStarsNoteIndicesAreWorkedOutOnTheSharedRecordOnceForTheRun) {
    const std::shared_ptr<MapSetting> setting = UseSong(SongText(101));
    GameplayComposer* composer = Open();
    ASSERT_TRUE(composer->composed());
    EXPECT_EQ(composer->mapSetting.get(), setting.get());  // no copy: every component reads the song's record
    const auto indices = [&] {
        std::vector<int> out;
        for (const auto& star : setting->starPositions) out.push_back(star.noteIndex);
        return out;
    };
    EXPECT_EQ(indices(), (std::vector<int>{30, 60, 100}));

    // A revive, and then a new scene on a changed song text, keep the indices; the shares follow them.
    composer->Revive();
    GameplayComposer* revived = WaitForNewLevel(composer);
    ASSERT_NE(revived, nullptr);
    EXPECT_EQ(revived->mapSetting.get(), setting.get());
    EXPECT_EQ(indices(), (std::vector<int>{30, 60, 100}));
    setting->songData = std::make_shared<engine::TextAsset>("ShorterSong", SongText(51));
    ASSERT_TRUE(Open()->composed());
    EXPECT_EQ(indices(), (std::vector<int>{30, 60, 100}));
    EXPECT_FLOAT_EQ(setting->starPositions[0].percent, 0.6f);
    EXPECT_FLOAT_EQ(setting->starPositions[2].percent, 2.0f);
}

TEST_F(ComposerTest, LeavingALevelWhilePausedStartsTheClockAgain) {
    UseSong(SongText(20));
    GameplayComposer* composer = Open();
    ASSERT_TRUE(composer->composed());
    SingletonMono<PlayerData>::Instance()->playerRecord.numberOfSongCompleted = 0;
    composer->OnTouchBegin();
    composer->OnTouchEnded();
    ASSERT_EQ(engine_.time().timeScale, 0.0);
    GameplayComposer* next = Open();  // the scene is left and opened again
    ASSERT_TRUE(next->composed());
    EXPECT_EQ(engine_.time().timeScale, 1.0);
    const float track = next->mapGenerator->transform().position().z;
    next->OnTouchBegin();
    engine_.RunFrames(10);
    EXPECT_LT(next->mapGenerator->transform().position().z, track);
}

TEST_F(ComposerTest, TheNumberedStartEventIsLoggedOncePerSceneLoadNotOnRevive) {
    UseSong(SongText(20));
    GameplayComposer* composer = Open();
    ASSERT_TRUE(composer->composed());
    composer->Revive();
    ASSERT_NE(WaitForNewLevel(composer), nullptr);
    Open();  // a scene load: the next play count
    const auto& events = AnalyticService::Instance()->localAnalytics()->events();
    std::vector<std::string> starts;
    for (const auto& e : events)
        if (e.name.rfind("song_start_", 0) == 0) starts.push_back(e.name);
    EXPECT_EQ(starts, (std::vector<std::string>{"song_start_1", "song_start_2"}));
}

}  // namespace
}  // namespace rr
