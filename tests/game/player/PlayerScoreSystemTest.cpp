// Score and stars: points for hit notes and completed platforms, the song's best score and stars
// raised in its record, stars earned once the music has passed their notes, the values kept in the
// scene storage across a rebuilt score system, and the forced re-announcement.

#include "game/player/PlayerScoreSystem.h"

#include "engine/core/Log.h"
#include "game/core/SingletonMono.h"
#include "game/data/MemoryStorage.h"
#include "game/data/PlayerData.h"
#include "game/data/SongContent.h"
#include "game/data/SongPlayData.h"
#include "game/gameplay/MapSetting.h"
#include "game/gameplay/map/MusicNote.h"
#include "game/player/VibrationService.h"
#include "tests/game/player/RunnerFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

using rr::PlayerScoreSystem;
using rr::TriggerType;

// Feeds the score system trigger contacts, direct points and note indices, and records what its
// three events announce in scores_, bests_ and stars_. Points and stars go into the scene storage,
// while the best values go into the record of the current song, so the tests check the two
// separately. Clearing the storage resets the running values, and removing the current song leaves
// them without a record to raise.
class PlayerScoreSystemTest : public rr::test::RunnerFixture {
protected:
    PlayerScoreSystemTest() {
        setting_.scoreOnHitANote = 15;
        setting_.scoreOnCompleteAPlatform = 20;
        // Each entry pairs a position in the song with the index of the note that has to be
        // passed: 10, 20 and 30.
        setting_.starPositions = {{0.3f, 10}, {0.6f, 20}, {1.0f, 30}};
        auto song = std::make_shared<rr::SongContent>();
        song->songID = 4;
        data_ = rr::SingletonMono<rr::PlayerData>::Instance();
        data_->currentSongPlayData = std::make_shared<rr::SongPlayData>(song);
        score_ = &MakeScoreSystem();
    }
    // Every system made here reports into the same three lists, so a test that builds a second one
    // clears them first to tell its announcements from the earlier ones.
    PlayerScoreSystem& MakeScoreSystem() {
        auto& s = engine::GameObject::Create("Score").AddComponent<PlayerScoreSystem>();
        s.mapSetting = &setting_;
        s.OnScoreChanged.AddListener([this](int v) { scores_.push_back(v); });
        s.OnBestScoreAchieved.AddListener([this](int v) { bests_.push_back(v); });
        s.OnStarChanged.AddListener([this](int v) { stars_.push_back(v); });
        return s;
    }
    // Needs a current song, since the record is dereferenced without a check. The test that
    // removes the song therefore does not call it.
    rr::SongRecord& record() { return *data_->currentSongRecord(); }
    // A note on its own with a visible body and a note volume.
    rr::MusicNote& MakeNote(engine::BoxCollider*& volume) {
        engine::GameObject& object = engine::GameObject::Create("Note");
        auto& note = object.AddComponent<rr::MusicNote>();
        note.visualNote = &engine::GameObject::Create("Body", &object.transform());
        // The volume is a child of the note's object and the note points back at it, because the
        // score system receives just the collider and has to get from there to the note whose body
        // it hides.
        volume = &MakeVolume("MusicNoteTrigger", {0, 1, 0}, &object.transform());
        note.noteTrigger = volume;
        return note;
    }

    engine::LogCapture log_;
    rr::MapSetting setting_;
    rr::PlayerData* data_ = nullptr;
    PlayerScoreSystem* score_ = nullptr;
    std::vector<int> scores_, bests_, stars_;
};

TEST_F(PlayerScoreSystemTest, HitNotesAndCompletedPlatformsScoreAndTheFirstPointsBeatAnEmptyRecord) {
    engine::BoxCollider* volume = nullptr;
    rr::MusicNote& note = MakeNote(volume);
    score_->OnPlayerEnterTrigger(TriggerType::MusicNoteTrigger, *volume);
    EXPECT_FALSE(note.visualNote->activeSelf()) << "a hit note's body is hidden";
    // Read right after the hit, so the one vibration request belongs to the note.
    EXPECT_EQ(rr::SingletonMono<rr::VibrationService>::Instance()->requestCount(), 1);
    // The platform's points depend on the kind of trigger alone here, so the note's volume can
    // stand in: 15 + 20 = 35.
    score_->OnPlayerEnterTrigger(TriggerType::AfterLeavePlatformTrigger, *volume);
    for (TriggerType other : {TriggerType::PlatformTrigger, TriggerType::BeginTrigger, TriggerType::Undefined})
        score_->OnPlayerEnterTrigger(other, *volume);

    EXPECT_EQ(scores_, (std::vector<int>{15, 35}));
    EXPECT_EQ(score_->Score(), 35);
    // The first 15 points beat the empty record and raise it to 15, and 35 then beats that, so
    // both steps are announced as a new best.
    EXPECT_EQ(bests_, (std::vector<int>{15, 35}));
    EXPECT_TRUE(score_->isBestScore);
    EXPECT_EQ(record().achievedScore, 35);
}

TEST_F(PlayerScoreSystemTest, AScoreThatOnlyEqualsTheRecordedBestIsNoNewBest) {
    record().achievedScore = 35;
    // The running score goes 15, 35, 36 against a record of 35. The comparison is strict, so only
    // the last step announces a best.
    score_->AddScore(15);
    score_->AddScore(20);
    EXPECT_TRUE(bests_.empty());
    EXPECT_FALSE(score_->isBestScore);
    score_->AddScore(1);
    EXPECT_EQ(bests_, std::vector<int>{36});
    EXPECT_TRUE(score_->isBestScore);
    EXPECT_EQ(record().achievedScore, 36);
}

// A score near the top of the 32-bit range stays there instead of wrapping to a negative one.
TEST_F(PlayerScoreSystemTest, TheScoreSaturatesAtTheEndsOfItsRange) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    constexpr int kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        int start, added, expected;
    };
    // The cases cover overflow by a little (5 above the top), overflow by the largest amount, a
    // sum landing exactly on the top, underflow at the bottom, and the two extremes added
    // together, which stay in range and give -1.
    for (const Case& c : {Case{kMax - 10, 15, kMax}, Case{kMax, kMax, kMax}, Case{kMax - 10, 10, kMax},
                          Case{kMin + 5, -15, kMin}, Case{kMax, kMin, -1}}) {
        score_->SetScore(c.start);
        score_->AddScore(c.added);
        EXPECT_EQ(score_->Score(), c.expected) << c.start << " + " << c.added;
    }
    // Later cases end far lower, yet the record keeps the highest score reached.
    EXPECT_EQ(record().achievedScore, kMax);
}

TEST_F(PlayerScoreSystemTest, AStarIsEarnedOnceTheMusicHasPassedItsNote) {
    struct Step {
        int noteIndex;
        int stars;       // after the change
        bool announced;  // OnStarChanged raised
    };
    // A note has to be passed, not just reached: index 10 earns nothing and 31 is needed for the
    // star at 30. The jump to 25 passes two notes and is announced once, as 2. Going back to 12
    // takes no star away.
    const Step steps[] = {{5, 0, false}, {10, 0, false}, {25, 2, true}, {30, 2, false}, {31, 3, true}, {50, 3, false}, {12, 3, false}};
    for (const Step& s : steps) {
        // Emptied for each step, so the list holds just what this step announced.
        stars_.clear();
        score_->OnNoteIndexChanged(s.noteIndex, 0.0f);
        EXPECT_EQ(score_->Stars(), s.stars) << "note index " << s.noteIndex;
        EXPECT_EQ(stars_, s.announced ? std::vector<int>{s.stars} : std::vector<int>{}) << "note index " << s.noteIndex;
    }
    EXPECT_EQ(record().achievedStars, 3);
    // The steps that leave the count unchanged must not log again, so each line appears once.
    EXPECT_EQ(log_.count("Star Changed 2"), 1);
    EXPECT_EQ(log_.count("Star Changed 3"), 1);
}

TEST_F(PlayerScoreSystemTest, StarsNeverLowerTheRecordAndNeedPlacedStars) {
    record().achievedStars = 3;
    // Index 11 passes the star at 10 only, and one star is below the recorded three.
    score_->OnNoteIndexChanged(11, 0.0f);
    EXPECT_EQ(score_->Stars(), 1);
    EXPECT_EQ(record().achievedStars, 3);

    // No star positions: nothing is earned or announced. Positions whose notes are not placed yet
    // (-1) are not earned by the first note either.
    for (std::vector<rr::MusicStarPosition> positions : {std::vector<rr::MusicStarPosition>{},
                                                         std::vector<rr::MusicStarPosition>{{0.3f, -1}, {0.6f, -1}}}) {
        // The star earned above lives in the scene storage. Without this clearing, Stars() would
        // still give 1, since a star once earned is not taken back.
        rr::SingletonMono<rr::MemoryStorage>::Instance()->scene.Clear();
        setting_.starPositions = positions;
        stars_.clear();
        // Index 100 is greater than -1, so a plain comparison with the note index would award both
        // unplaced stars.
        score_->OnNoteIndexChanged(100, 0.0f);
        EXPECT_EQ(score_->Stars(), 0);
        EXPECT_TRUE(stars_.empty());
    }
}

TEST_F(PlayerScoreSystemTest, TheValuesLiveInTheSceneStorageAndAForcedUpdateAnnouncesThem) {
    score_->AddScore(15);
    score_->OnNoteIndexChanged(11, 0.0f);
    engine::Destroy(score_->gameObject());
    // The frame lets the destruction take effect before a successor is made, so the values can
    // only come from the storage.
    Frames(1);

    // A rebuilt level (a revive) carries on from the stored values.
    scores_.clear();
    stars_.clear();
    PlayerScoreSystem& rebuilt = MakeScoreSystem();
    // Nothing has changed for the rebuilt system, so without the forced call its listeners would
    // not learn the 15 points and 1 star it carries on from.
    rebuilt.ForceUpdate();
    EXPECT_EQ(scores_, std::vector<int>{15});
    EXPECT_EQ(stars_, std::vector<int>{1});
    EXPECT_EQ(log_.count("Force Update Score = 15 | Star = 1"), 1);
    rebuilt.AddScore(20);
    EXPECT_EQ(rebuilt.Score(), 35);

    // An unloaded scene starts from zero.
    rr::SingletonMono<rr::MemoryStorage>::Instance()->scene.Clear();
    // The same system reads zero without being rebuilt, so it holds no copy of its own beside the
    // storage.
    EXPECT_EQ(rebuilt.Score(), 0);
    EXPECT_EQ(rebuilt.Stars(), 0);
}

TEST_F(PlayerScoreSystemTest, WithoutACurrentSongThePointsStillCount) {
    data_->currentSongPlayData = nullptr;
    score_->AddScore(15);
    EXPECT_EQ(score_->Score(), 15);
    // With no song there is no record to beat, so the points raise no best-score event, while
    // score and stars still count in the scene storage.
    EXPECT_TRUE(bests_.empty());
    score_->OnNoteIndexChanged(11, 0.0f);
    EXPECT_EQ(score_->Stars(), 1);
}

}  // namespace
