// Whole levels of the shipped songs, played headless through the input alone.

#include "tests/game/devtools/LevelTestRig.h"
#include "tests/support/LongLevelAssets.h"

#include "engine/audio/VirtualAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/data/GameSetting.h"
#include "game/data/MemoryStorage.h"
#include "game/data/PlayerData.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MusicSystem.h"
#include "game/player/PlayerEntity.h"
#include "game/player/PlayerScoreSystem.h"
#include "game/scenes/GameplayScene.h"
#include "game/song/SongData.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"
#include "game/services/AnalyticService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <tuple>

namespace rr {
namespace {

using test::LevelTestRig;
using Outcome = SimulationResult::Outcome;
using State = GameplayComposer::State;

// The perfect autopilot wins every shipped song with all three stars and every point the song's
// notes and platforms hold, and the track brings each note to the runner within one physics step
// of the music.
class PerfectRun : public ::testing::TestWithParam<int> {};

TEST_P(PerfectRun, WinsWithThreeStarsAndTheImpliedScore) {
    SimulationOptions options;
    options.songID = GetParam();
    LevelTestRig rig(LevelTestRig::Pilot(AutoPilotMode::Perfect), options);
    const SimulationResult& r = rig.Play();
    ASSERT_EQ(r.outcome, Outcome::Win) << r.error << (r.deathType ? ToString(*r.deathType) : "")
                                       << " at note " << r.deathNoteIndex;
    EXPECT_EQ(r.stars, 3);
    GameplayComposer* composer = rig.simulation().composer();
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(r.notesCaught, LevelTestRig::CatchableNotes());
    EXPECT_EQ(r.platformsCompleted, r.platformCount - 1);
    EXPECT_EQ(r.score, LevelTestRig::ImpliedPerfectScore(*composer->mapSetting));
    EXPECT_EQ(r.revives, 0);
    EXPECT_EQ(static_cast<int>(r.syncErrors.size()), r.noteCount);
    // On a device whose clock is the game's, the two agree to well under a millisecond.
    EXPECT_LE(r.maxSyncError, 0.001f);

    // The state machine went Ready, Play, EndSong, and the song counts as completed.
    ASSERT_EQ(r.transitions.size(), 2u);
    EXPECT_EQ(r.transitions[0].to, "Play");
    EXPECT_EQ(r.transitions[1].to, "EndSong");
    EXPECT_EQ(SingletonMono<PlayerData>::Instance()->playerRecord.numberOfSongCompleted, 1);
    std::vector<std::string> names;
    for (const auto& [name, params] : r.analytics) names.push_back(name);
    EXPECT_NE(std::find(names.begin(), names.end(), "song_start_1"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "song_end"), names.end());
}

INSTANTIATE_TEST_SUITE_P(ShippedSongs, PerfectRun, ::testing::ValuesIn(test::kShippedSongs));

// Played on the keyboard alone (Space held, Left / Right held at the runner's key speed, never a
// touch), every shipped song is won with three stars: the key speed lets the perfect line be held.
class KeyboardRun : public ::testing::TestWithParam<int> {};

// Passes the pilot's input on, noting whether a finger or the mouse was ever down.
class PointerWatch final : public engine::InputSource {
public:
    explicit PointerWatch(std::shared_ptr<engine::InputSource> inner) : inner_(std::move(inner)) {}
    void Poll(engine::RawInput& raw) override {
        inner_->Poll(raw);
        pointerUsed = pointerUsed || !raw.fingers.empty() || raw.mouseHeld;
        steeredRight = steeredRight || raw.keysHeld.test(static_cast<std::size_t>(engine::Key::Right));
        steeredLeft = steeredLeft || raw.keysHeld.test(static_cast<std::size_t>(engine::Key::Left));
    }
    bool pointerUsed = false, steeredLeft = false, steeredRight = false;

private:
    std::shared_ptr<engine::InputSource> inner_;
};

TEST_P(KeyboardRun, WinsWithThreeStarsWithoutATouch) {
    SimulationOptions options;
    options.songID = GetParam();
    auto watch = std::make_shared<PointerWatch>(LevelTestRig::Pilot(AutoPilotMode::Keyboard));
    LevelTestRig rig(watch, options);
    const SimulationResult& r = rig.Play();
    ASSERT_EQ(r.outcome, Outcome::Win) << r.error << (r.deathType ? ToString(*r.deathType) : "")
                                       << " at note " << r.deathNoteIndex;
    EXPECT_EQ(r.stars, 3);
    EXPECT_EQ(r.notesCaught, LevelTestRig::CatchableNotes());
    EXPECT_EQ(r.revives, 0);
    EXPECT_FALSE(watch->pointerUsed);
    EXPECT_TRUE(watch->steeredLeft && watch->steeredRight);
}

INSTANTIATE_TEST_SUITE_P(ShippedSongs, KeyboardRun, ::testing::ValuesIn(test::kShippedSongs));

// The first note of the first platform that a runner which never steers cannot land on: one that
// lies beside the start line by at least the runner's and the platform volume's half widths.
int FirstUnreachablePlatformNote() {
    const NoteList& notes = SongData::Instance()->notes;
    const float startX = notes.front().xPlatform;
    constexpr float kReach = 1.15f + 0.3f;  // half a platform volume and half the runner
    for (std::size_t i = 1; i < notes.size(); ++i) {
        if (!notes[i - 1].linkWithTheNext && std::abs(notes[i].xPlatform - startX) >= kReach) return static_cast<int>(i);
    }
    return -1;
}

// A runner that never steers lands on every platform on its line and falls short of the first one
// beside it: it dies in the air once the music has passed that platform's first note.
class IdleRun : public ::testing::TestWithParam<int> {};

TEST_P(IdleRun, DiesAtTheFirstGapItCannotReach) {
    SimulationOptions options;
    options.songID = GetParam();
    LevelTestRig rig(LevelTestRig::Pilot(AutoPilotMode::Idle), options);
    const SimulationResult& r = rig.Play();
    ASSERT_EQ(r.outcome, Outcome::Death) << r.error;
    const int gap = FirstUnreachablePlatformNote();
    ASSERT_GT(gap, 0);
    ASSERT_TRUE(r.deathType);
    EXPECT_EQ(*r.deathType, PlayerDeath::Type::InAir);
    EXPECT_EQ(r.deathNoteIndex, gap + 1);
    EXPECT_EQ(r.transitions.back().to, "Dead");
    EXPECT_EQ(r.platformsCompleted, [&] {
        int platforms = 0;  // every platform before the gap was run to its end
        const NoteList& notes = SongData::Instance()->notes;
        for (int i = 0; i < gap; ++i)
            if (i + 1 >= static_cast<int>(notes.size()) || !notes[static_cast<std::size_t>(i)].linkWithTheNext) ++platforms;
        return platforms;
    }());
}

INSTANTIATE_TEST_SUITE_P(ShippedSongs, IdleRun, ::testing::ValuesIn(test::kShippedSongs));

// Steers off the side of the platform once the music has passed note `atNote`.
class SteerOffAt final : public engine::InputSource {
public:
    explicit SteerOffAt(int atNote) : pilot_(LevelTestRig::Pilot(AutoPilotMode::Perfect)), atNote_(atNote) {}
    void Poll(engine::RawInput& raw) override {
        pilot_->Poll(raw);
        GameplayComposer* composer = scenes::CurrentComposer();
        if (!done_ && composer && composer->composed() && composer->state() == State::Play &&
            composer->musicSystem->CurrentMusicNoteIndex() > atNote_ && !raw.fingers.empty()) {
            raw.fingers.front().position.x += 400.0f;  // one long drag to the right
            done_ = true;
        }
    }

private:
    std::shared_ptr<AutoPilot> pilot_;
    int atNote_;
    bool done_ = false;
};

// The note index of a note inside a linked chain of at least four notes, and the chain's first note.
std::pair<int, int> NoteInsideAChain() {
    const NoteList& notes = SongData::Instance()->notes;
    for (std::size_t first = 1; first + 3 < notes.size(); ++first) {
        if (notes[first - 1].linkWithTheNext) continue;
        if (notes[first].linkWithTheNext && notes[first + 1].linkWithTheNext && notes[first + 2].linkWithTheNext)
            return {static_cast<int>(first + 1), static_cast<int>(first)};
    }
    return {-1, -1};
}

TEST(WholeLevel, ADeathInsideALinkedChainRevivesAtTheChainsFirstNoteKeepingScoreAndStars) {
    // Find a chain in the song first (a short perfect run opens the level and loads its notes).
    int inside = -1, chainStart = -1;
    {
        SimulationOptions look;
        look.songID = 4;
        LevelTestRig probe(LevelTestRig::Pilot(AutoPilotMode::Idle), look);
        ASSERT_TRUE(probe.simulation().Open());
        std::tie(inside, chainStart) = NoteInsideAChain();
    }
    ASSERT_GT(inside, 0) << "the song has no linked chain of four notes";

    SimulationOptions options;
    options.songID = 4;  // Drunken Sailor: long linked runs
    options.reviveOnDeath = 1;
    auto input = std::make_shared<SteerOffAt>(inside);
    LevelTestRig rig(input, options);
    ASSERT_TRUE(rig.simulation().Open());
    int scoreAtDeath = -1, starsAtDeath = -1;
    // Play until the revived level is composed.
    engine::Engine& engine = rig.engine();
    // By Ref: the revived level's composer may take the first one's address.
    const engine::Ref<GameplayComposer> first(rig.simulation().composer());
    bool revived = false;
    for (int frame = 0; frame < 60 * 200 && !revived; ++frame) {
        engine.RunFrame();
        GameplayComposer* c = rig.simulation().composer();
        if (first && c == first.get() && c->state() == State::Dead && scoreAtDeath < 0) {
            scoreAtDeath = c->playerScoreSystem->Score();
            starsAtDeath = c->playerScoreSystem->Stars();
            const int stored = SingletonMono<MemoryStorage>::Instance()->scene.Load<std::int32_t>(
                GameplayComposer::kLastPlayedNoteIndexKey, -1);
            EXPECT_GE(stored, chainStart);
            c->gamePresenter->revivePresenter->Revive();
        }
        if (c && !first && c->composed()) revived = true;
    }
    ASSERT_TRUE(revived);
    GameplayComposer* again = rig.simulation().composer();
    const NoteList& notes = SongData::Instance()->notes;
    // The resume index was inside the chain (or its last note): the level starts at its first note.
    EXPECT_EQ(again->startNoteIndex(), chainStart);
    EXPECT_TRUE(chainStart == 0 || !notes[static_cast<std::size_t>(chainStart - 1)].linkWithTheNext);
    EXPECT_EQ(again->state(), State::Ready);
    EXPECT_EQ(again->playerScoreSystem->Score(), scoreAtDeath);
    EXPECT_EQ(again->playerScoreSystem->Stars(), starsAtDeath);
    EXPECT_GT(scoreAtDeath, 0);
    EXPECT_EQ(SingletonMono<MemoryStorage>::Instance()->scene.Load<std::int32_t>(GameplayComposer::kReviveCountKey, 0), 1);
}

TEST(WholeLevel, RestartAfterADeathCarriesTheRestartCountAndClearsTheScore) {
    SimulationOptions options;
    options.songID = 2;
    LevelTestRig rig(LevelTestRig::Pilot(AutoPilotMode::Idle), options);
    const SimulationResult& r = rig.Play();
    ASSERT_EQ(r.outcome, Outcome::Death);
    const engine::Ref<GameplayComposer> dead(rig.simulation().composer());
    ASSERT_EQ(dead->state(), State::Dead);
    ASSERT_GT(dead->playerScoreSystem->Score(), 0);
    dead->gamePresenter->endGamePresenter->ActionBtnPlayAgain();
    engine::Engine& engine = rig.engine();
    // The scene reloads at the next frame; the new level composes in the frame after.
    for (int frame = 0; frame < 10 && (dead || !rig.simulation().composer() || !rig.simulation().composer()->composed());
         ++frame)
        engine.RunFrame();
    GameplayComposer* fresh = rig.simulation().composer();
    ASSERT_FALSE(dead);
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(fresh->composed());
    const auto& scene = SingletonMono<MemoryStorage>::Instance()->scene;
    EXPECT_EQ(scene.Load<std::int32_t>(GameplayComposer::kRestartCountKey, 0), 1);
    EXPECT_EQ(fresh->playerScoreSystem->Score(), 0);
    EXPECT_EQ(fresh->startNoteIndex(), 0);
    // The new scene started the song anew: the second numbered start event.
    const auto& events = AnalyticService::Instance()->localAnalytics()->events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return e.name == "song_start_2"; }), 1);
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto& e) { return e.name == "song_start"; }), 1);
}

// Lifts the finger once, after `afterSeconds` of play, and puts it back `downAgainAfter` later.
class LiftOnce final : public engine::InputSource {
public:
    LiftOnce(double afterSeconds, double downAgainAfter)
        : pilot_(LevelTestRig::Pilot(AutoPilotMode::Perfect)), at_(afterSeconds), back_(afterSeconds + downAgainAfter) {}
    void Poll(engine::RawInput& raw) override {
        pilot_->Poll(raw);
        const double now = engine::Time::unscaledTime();
        if (pilot_->touches() > 0 && now >= at_ && now < back_) {
            if (!raw.fingers.empty()) saved_ = raw.fingers;
            raw.fingers.clear();
        } else if (now >= back_ && raw.fingers.empty() && !saved_.empty()) {
            raw.fingers = saved_;
        }
    }

private:
    std::shared_ptr<AutoPilot> pilot_;
    double at_, back_;
    std::vector<engine::RawInput::Finger> saved_;
};

struct LiftCase {
    int songsCompleted;
    bool pauses;
};

class LiftingTheFinger : public ::testing::TestWithParam<LiftCase> {};

TEST_P(LiftingTheFinger, PausesOnlyDuringTheTutorial) {
    SimulationOptions options;
    options.songID = 1;
    LevelTestRig rig(std::make_shared<LiftOnce>(5.0, 1.0), options);
    ASSERT_TRUE(rig.simulation().Open());
    SingletonMono<PlayerData>::Instance()->playerRecord.numberOfSongCompleted = GetParam().songsCompleted;
    GameplayComposer* composer = rig.simulation().composer();
    engine::Engine& engine = rig.engine();
    engine.RunUntil([&] { return engine.time().unscaledTime >= 5.5; }, 1000);
    const float trackZ = composer->mapGenerator->transform().position().z;
    engine.RunFrames(6);
    if (GetParam().pauses) {
        EXPECT_EQ(composer->state(), State::Pause);
        EXPECT_EQ(engine.time().timeScale, 0.0);
        EXPECT_EQ(composer->mapGenerator->transform().position().z, trackZ);  // the track stands still
    } else {
        EXPECT_EQ(composer->state(), State::Play);
        EXPECT_LT(composer->mapGenerator->transform().position().z, trackZ);
    }
    // Touching again plays on; the level is still winnable.
    const SimulationResult& r = rig.simulation().Run();
    EXPECT_EQ(r.outcome, Outcome::Win);
    EXPECT_EQ(engine.time().timeScale, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, LiftingTheFinger,
                         ::testing::Values(LiftCase{0, true}, LiftCase{GameSetting{}.tutorialDuration - 1, true},
                                           LiftCase{GameSetting{}.tutorialDuration, false}));

TEST(WholeLevel, TheSameSeedAndInputGiveTheSameEventLogTwice) {
    const auto play = [] {
        SimulationOptions options;
        options.songID = 3;
        options.collectEvents = true;
        options.reviveOnDeath = 2;
        AutoPilotSettings settings;
        settings.mode = AutoPilotMode::Sloppy;
        settings.sidewaysError = 0.6f;
        settings.seed = 7;
        LevelTestRig rig(std::make_shared<AutoPilot>(settings), options, 7);
        SimulationResult r = rig.Play();
        return r;
    };
    const SimulationResult a = play();
    const SimulationResult b = play();
    ASSERT_NE(a.outcome, Outcome::Error) << a.error;
    ASSERT_FALSE(a.events.empty());
    ASSERT_EQ(a.events.size(), b.events.size());
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        EXPECT_EQ(a.events[i].frame, b.events[i].frame) << i;
        EXPECT_EQ(a.events[i].what, b.events[i].what) << i;
    }
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.deathNoteIndices, b.deathNoteIndices);
    ASSERT_EQ(a.analytics.size(), b.analytics.size());
    for (std::size_t i = 0; i < a.analytics.size(); ++i) EXPECT_EQ(a.analytics[i].first, b.analytics[i].first);
}

}  // namespace
}  // namespace rr

namespace rr {
namespace {

// The sound card's clock parts from the game's: the track must follow the music as played.
struct DeviceClockCase {
    const char* name;
    double rate;          // device seconds per game second
    double stallSeconds;  // the device stands still this long, 10 s into the music
};

// A shipped song by its ID, or (kLongLevel) the long level the build makes from one.
constexpr int kLongLevel = 0;

class ADeviceClockApart : public ::testing::TestWithParam<std::tuple<int, DeviceClockCase>> {};

TEST_P(ADeviceClockApart, TheTrackFollowsTheMusicAtEveryNoteWithoutAJump) {
    const auto& [song, device] = GetParam();
    constexpr double kStallAt = 10.0;
    // After the stall the track leans back at a bounded rate; the notes of that stretch are let off.
    constexpr double kRecovery = 12.0;
    SimulationOptions options;
    std::optional<test::LongLevelAssets> longLevel;
    if (song == kLongLevel) {
        longLevel.emplace();
        options.songID = test::LongLevelAssets::kSongID;
        options.maxSeconds = test::LongLevelAssets::kSeconds + 120.0;
    } else {
        options.songID = song;
    }
    double worstSpeed = 0.0, lastZ = 0.0;
    bool placed = false, stalled = false;
    // Where each note's sync error was taken: the music time then (to let off the recovery stretch).
    options.onFrame = [&](const LevelSimulation& simulation) {
        GameplayComposer* c = simulation.composer();
        if (!c || !c->composed()) return;
        auto& audio = dynamic_cast<engine::VirtualAudioDevice&>(simulation.engine().audio());
        audio.SetClockRate(device.rate);
        const engine::TimeState& clock = simulation.engine().time();
        const double z = c->mapGenerator->transform().position().z;
        if (placed && clock.physicsStepsThisFrame > 0 && c->state() == State::Play) {
            const double nominal = c->mapSetting->kLengthFactor * clock.fixedDeltaTime * clock.physicsStepsThisFrame;
            worstSpeed = std::max(worstSpeed, std::abs(z - lastZ) / nominal);
        }
        lastZ = z;
        placed = true;
        if (device.stallSeconds > 0.0 && !stalled && c->musicShouldBeStarted() && c->musicSystem->GetTime() >= kStallAt) {
            audio.Stall(device.stallSeconds);
            stalled = true;
        }
    };
    LevelTestRig rig(LevelTestRig::Pilot(AutoPilotMode::Perfect), options, 1,
                     longLevel ? longLevel->root() : std::filesystem::path());
    const SimulationResult& r = rig.Play();
    ASSERT_EQ(r.outcome, Outcome::Win) << r.error << (r.deathType ? ToString(*r.deathType) : "") << " at note "
                                       << r.deathNoteIndex;
    EXPECT_EQ(r.stars, 3);
    ASSERT_EQ(static_cast<int>(r.syncErrors.size()), r.noteCount);
    const NoteList& notes = SongData::Instance()->notes;
    if (longLevel) {
        ASSERT_GT(notes.back().time, test::LongLevelAssets::kSeconds - 60.0);
    }
    float worst = 0.0f;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double at = notes[i].time;
        if (device.stallSeconds > 0.0 && at >= kStallAt && at < kStallAt + kRecovery) continue;
        EXPECT_LE(std::abs(r.syncErrors[i]), 0.02f) << "note " << i << " at " << at << " s";
        worst = std::max(worst, std::abs(r.syncErrors[i]));
    }
    if (device.stallSeconds > 0.0) {
        ASSERT_TRUE(stalled);
        // The stall itself parted the clocks: some note of the stretch saw it.
        EXPECT_GT(r.maxSyncError, 0.1f);
    }
    // The track never sped up or slowed down by more than a quarter: no visible jump.
    EXPECT_LE(worstSpeed, 1.25 + 1e-3);
    EXPECT_GE(worstSpeed, 1.0 - 1e-3);
    std::cout << device.name << ": largest gap outside the recovery " << worst * 1000.0f << " ms, overall "
              << r.maxSyncError * 1000.0f << " ms\n";
}

const auto kDeviceClocks = ::testing::Values(DeviceClockCase{"fast", 1.02, 0.0}, DeviceClockCase{"slow", 0.98, 0.0},
                                             DeviceClockCase{"stall", 1.0, 2.0});
std::string DeviceClockName(const ::testing::TestParamInfo<std::tuple<int, DeviceClockCase>>& info) {
    const int song = std::get<0>(info.param);
    return (song == kLongLevel ? std::string("LongLevel") : "Song" + std::to_string(song)) + "_" +
           std::get<1>(info.param).name;
}
INSTANTIATE_TEST_SUITE_P(ShippedSongs, ADeviceClockApart,
                         ::testing::Combine(::testing::ValuesIn(test::kShippedSongs), kDeviceClocks), DeviceClockName);
INSTANTIATE_TEST_SUITE_P(Long, ADeviceClockApart, ::testing::Combine(::testing::Values(kLongLevel), kDeviceClocks),
                         DeviceClockName);

// The long level on a device whose clock agrees with the game's: the perfect run wins, and the
// track brings every note to the runner at the music's time, after 22 minutes as at the start.
TEST(LongLevel, ThePerfectRunMeetsTheMusicAtEveryNote) {
    const test::LongLevelAssets assets;
    SimulationOptions options;
    options.songID = test::LongLevelAssets::kSongID;
    options.maxSeconds = test::LongLevelAssets::kSeconds + 120.0;
    LevelTestRig rig(LevelTestRig::Pilot(AutoPilotMode::Perfect), options, 1, assets.root());
    const SimulationResult& r = rig.Play();
    ASSERT_EQ(r.outcome, Outcome::Win) << r.error << (r.deathType ? ToString(*r.deathType) : "") << " at note "
                                       << r.deathNoteIndex;
    EXPECT_EQ(r.stars, 3);
    ASSERT_EQ(static_cast<int>(r.syncErrors.size()), r.noteCount);
    ASSERT_GT(SongData::Instance()->notes.back().time, test::LongLevelAssets::kSeconds - 60.0);
    for (std::size_t i = 0; i < r.syncErrors.size(); ++i)
        EXPECT_LE(std::abs(r.syncErrors[i]), 0.001f) << "note " << i << " at " << SongData::Instance()->notes[i].time;
    std::cout << "long level: " << r.noteCount << " notes, largest gap " << r.maxSyncError * 1000.0f << " ms\n";
}

}  // namespace
}  // namespace rr

namespace rr {
namespace {

// The player hears the music late (or, with a negative offset, early): every note lands that much
// later on the music clock, so that it lands on the beat the player hears, and the run is as good.
class AnAudioOffset : public ::testing::TestWithParam<std::tuple<int, double>> {};

TEST_P(AnAudioOffset, MovesEveryLandingAgainstTheMusicClockByIt) {
    const auto& [song, offset] = GetParam();
    SimulationOptions options;
    options.songID = song;
    options.audioOffset = offset;
    LevelTestRig rig(LevelTestRig::Pilot(AutoPilotMode::Perfect), options);
    const SimulationResult& r = rig.Play();
    ASSERT_EQ(r.outcome, Outcome::Win) << r.error << (r.deathType ? ToString(*r.deathType) : "") << " at note "
                                       << r.deathNoteIndex;
    EXPECT_EQ(r.stars, 3);
    GameplayComposer* composer = rig.simulation().composer();
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->audioOffset(), offset);
    EXPECT_EQ(r.score, LevelTestRig::ImpliedPerfectScore(*composer->mapSetting));
    EXPECT_EQ(r.notesCaught, LevelTestRig::CatchableNotes());
    ASSERT_EQ(static_cast<int>(r.syncErrors.size()), r.noteCount);
    // The music is where it was at each landing, moved by the offset, to well within a physics step.
    float worst = 0.0f;
    for (std::size_t i = 0; i < r.syncErrors.size(); ++i) {
        const float apart = std::abs(r.syncErrors[i] - static_cast<float>(offset));
        EXPECT_LE(apart, 0.001f) << "note " << i << ": the music was " << r.syncErrors[i] * 1000.0f << " ms on";
        worst = std::max(worst, apart);
    }
    std::cout << "offset " << offset * 1000.0 << " ms: the landings sit within " << worst * 1000.0f
              << " ms of it\n";
}

INSTANTIATE_TEST_SUITE_P(ShippedSongs, AnAudioOffset,
                         ::testing::Combine(::testing::ValuesIn(test::kShippedSongs), ::testing::Values(0.080, -0.080)),
                         [](const auto& info) {
                             const double ms = std::get<1>(info.param) * 1000.0;
                             return "Song" + std::to_string(std::get<0>(info.param)) + (ms < 0 ? "_Early" : "_Late") +
                                    std::to_string(static_cast<int>(std::abs(ms))) + "ms";
                         });

}  // namespace
}  // namespace rr
