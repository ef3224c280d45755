// The runner's animation chains: the set-up of its animation player, bounded cross-fades, chain
// timing and completion, replaced chains, the run clip at the start, death and win sequences.

#include "tests/game/player/PlayerDanceRig.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/OpUtils.h"
#include "game/song/NoteList.h"
#include "game/song/SongData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clips = std::vector<engine::AnimationClipPtr>;
using Speeds = std::vector<float>;

using engine::AnimationClipPtr;
using rr::NoteData;
using ::testing::ElementsAre;

class ScriptedSongData final : public rr::SongData {
    RR_COMPONENT(ScriptedSongData)
public:
    // Nothing is loaded here; the test fills the notes itself.
    bool LoadSong(std::string_view) override { return false; }
};

class PlayerDanceAnim : public rr::test::PlayerDanceTest {
protected:
    /// (seconds since the call, clip name) each time the current clip changes, for `seconds`.
    std::vector<std::pair<float, std::string>> Watch(float seconds) {
        // A clip already playing at the call is reported first, at time 0, because the last clip
        // seen starts as null. Clips are compared by address, so restarting the same clip adds no
        // entry.
        std::vector<std::pair<float, std::string>> seen;
        const engine::AnimationClip* last = nullptr;
        const float start = engine::Time::time();
        for (;;) {
            if (CurrentClip() != last) {
                last = CurrentClip();
                seen.emplace_back(engine::Time::time() - start, last ? last->name() : "");
            }
            // Tested after the look at the clip, so the final frame is still examined and a length
            // of 0 gives one look.
            if (engine::Time::time() - start >= seconds) break;
            Frames(1);
        }
        return seen;
    }
};

TEST_F(PlayerDanceAnim, TheDanceSetsUpItsAnimationPlayerOrKeepsTheOneThere) {
    ASSERT_NE(dance->animationComponent, nullptr);
    EXPECT_EQ(dance->animationComponent, runner.GetComponent<engine::AnimationPlayer>());
    EXPECT_FALSE(dance->animationComponent->applyRootMotion);
    EXPECT_TRUE(dance->animationComponent->updateInFixedStep);
    EXPECT_TRUE(dance->animationComponent->alwaysAnimate);

    engine::GameObject& other = engine::GameObject::Create("Other");
    auto& own = other.AddComponent<engine::AnimationPlayer>();
    // Set to the opposite of what the dance gives a player it creates, so overwriting an existing
    // player would show.
    own.updateInFixedStep = false;
    EXPECT_EQ(other.AddComponent<rr::PlayerDance>().animationComponent, &own);
    EXPECT_FALSE(own.updateInFixedStep);
}

TEST_F(PlayerDanceAnim, AChainStartsEachClipBeforeTheLastEndsAndCompletesAfterTheLast) {
    struct Case {
        float lengthFactor;
        std::vector<float> starts;
        // The end comes one shortened clip after the last start, not one full clip: 1.6 + 0.8 =
        // 2.4, and 2.4 + 1.2 = 3.6 with the longer clips.
        float completed;
    };
    // 1 s clips, blend 0.2: each starts at 0.8 of the one before; with 10/15 every clip lasts 1.5 s.
    for (const Case& c : {Case{15.0f, {0.0f, 0.8f, 1.6f}, 2.4f}, Case{10.0f, {0.0f, 1.2f, 2.4f}, 3.6f}}) {
        SCOPED_TRACE(c.lengthFactor);
        setting.kLengthFactor = c.lengthFactor;
        const std::vector<AnimationClipPtr> chain = {AddClip("A", 1.0f), AddClip("B", 1.0f), AddClip("C", 1.0f)};
        float completedAt = -1.0f;
        bool result = false;
        const float start = engine::Time::time();
        dance->PlayAnimationChain(chain, Speeds{1, 1, 1}, [&](bool ran) {
            completedAt = engine::Time::time() - start;
            result = ran;
        });
        const auto seen = Watch(c.completed + 0.1f);
        ASSERT_GE(seen.size(), 3u);
        // Counted from the back, so an entry recorded ahead of the chain's own clips does not
        // shift the comparison.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(seen[seen.size() - 3 + i].second, std::string(1, static_cast<char>('A' + i)));
            // The tolerance is one and a half frames, since a change can only be seen on a frame
            // boundary.
            EXPECT_NEAR(seen[seen.size() - 3 + i].first, c.starts[i], 1.5f / 60.0f);
        }
        EXPECT_NEAR(completedAt, c.completed, 1.5f / 60.0f);
        EXPECT_TRUE(result);
        // Clips are lengthened by playing them slower: 10/15 is a speed of about 0.67, which makes
        // 1 s last 1.5 s.
        EXPECT_NEAR(dance->animationComponent->currentState()->speed, c.lengthFactor / 15.0f, 1e-6f);
    }
}

TEST_F(PlayerDanceAnim, AbsentClipsAreSkippedAndAnAllAbsentChainCompletesAtOnce) {
    int told = 0;
    // One number checks both the count and the argument: only a single call with true gives 1, as
    // a call with false adds 100.
    dance->PlayAnimationChain(Clips{nullptr, nullptr}, Speeds{1, 1}, [&](bool ran) { told += ran ? 1 : 100; });
    EXPECT_EQ(told, 1);
    EXPECT_EQ(CurrentClip(), nullptr);

    // Speeds stay paired with clips by position, absent ones included, and a null callback is
    // accepted.
    dance->PlayAnimationChain(Clips{nullptr, AddClip("B", 0.5f), nullptr}, Speeds{1, 1, 1}, nullptr);
    EXPECT_EQ(CurrentClip()->name(), "B");
}

TEST_F(PlayerDanceAnim, AReplacedChainIsToldFalseBeforeTheNewChainPlays) {
    const auto a = AddClip("A", 1.0f);
    const auto b = AddClip("B", 1.0f);
    std::vector<std::string> journal;
    // The callback reads the current clip while it runs, which shows that the old chain is told
    // before B takes over.
    dance->PlayAnimationChain(Clips{a, a}, Speeds{1, 1}, [&](bool ran) {
        journal.push_back(std::string("old ") + (ran ? "true" : "false") + " while " + CurrentClip()->name());
    });
    // Ten frames are about 0.17 s, so the first A is still playing when the chain is replaced.
    Frames(10);
    dance->PlayAnimationChain(Clips{b}, Speeds{1}, [&](bool ran) { journal.push_back(std::string("new ") + (ran ? "true" : "false")); });
    // Long enough for the old chain's second A to have started, had its routine survived.
    Watch(2.0f);
    EXPECT_THAT(journal, ElementsAre("old false while A", "new true"));
    EXPECT_EQ(CurrentClip()->name(), "B");  // the old routine is stopped: A never comes back
}

TEST_F(PlayerDanceAnim, TheFirstCrossFadeIsInstantAndLaterOnesAreBounded) {
    setting.kMaxBlendingAnimDuration = 0.2f;
    const auto a = AddClip("A", 1.0f);
    const auto b = AddClip("B", 1.0f);
    const auto c = AddClip("C", 1.0f);
    engine::AnimationPlayer& player = *dance->animationComponent;

    dance->PlaySingleAnim(a, 1.0f, nullptr);
    ASSERT_EQ(player.states().size(), 1u);
    // With no clip to fade from, the first one has full weight at once.
    EXPECT_FLOAT_EQ(player.currentState()->weight(), 1.0f);

    // Much of A left: the fade takes the longest blend, 0.2 s.
    player.Advance(0.5f);
    dance->PlaySingleAnim(b, 2.0f, nullptr);
    EXPECT_FLOAT_EQ(player.currentState()->speed, 2.0f);  // single clips keep the speed asked for
    player.Advance(0.1f);
    EXPECT_EQ(player.states().size(), 2u);
    // The fade reaches 0.2 s here, and the state of A is dropped with it.
    player.Advance(0.1f);
    EXPECT_EQ(player.states().size(), 1u);

    // 0.05 s of B left (at speed 2): the fade takes only that.
    player.Advance(0.25f);
    // B has run 0.2 + 0.25 = 0.45 s at speed 2, which is 0.9 of its 1 s; the remaining 0.1 takes
    // 0.05 s.
    dance->PlaySingleAnim(c, 1.0f, nullptr);
    player.Advance(0.06f);
    // 0.06 s is past the short fade but well before 0.2 s, so a single state proves that the
    // shorter bound was used.
    EXPECT_EQ(player.states().size(), 1u);

    // No map setting (the home screen): the fade takes the rest of the clip being left.
    dance->mapSetting = nullptr;
    dance->PlaySingleAnim(a, 1.0f, nullptr);
    player.Advance(0.5f);
    // C had played only 0.06 s, leaving 0.94 s to fade over. Under the 0.2 s limit only one state
    // would remain after 0.5 s.
    EXPECT_EQ(player.states().size(), 2u);
    dance->PlaySingleAnim(nullptr, 1.0f, nullptr);  // no clip: nothing
    EXPECT_EQ(CurrentClip()->name(), "A");
}

TEST_F(PlayerDanceAnim, TheRunAtTheStartSearchesBackForARunLoopOrWarns) {
    AddClip("Idle", 2.0f, true);
    AddClip("RunLoop", 0.7f, true);
    auto& song = engine::GameObject::Create("Song").AddComponent<ScriptedSongData>();
    std::vector<NoteData> notes(4);
    notes[0].animRunningLoop = "RunLoop";
    notes[0].animRunningLoopSpeed = 1.25f;
    notes[3].animRunningLoop = "Missing";
    struct Case {
        int firstNoteIndex;
        bool note0HasClip;
        const char* clip;
    };
    // Index 3 names a clip that does not exist and notes 1 and 2 name none, so the search has to
    // go back to note 0. Index 99 lies beyond the four notes and must still end there. Without a
    // clip on note 0, the idle clip keeps playing.
    for (const Case c : {Case{3, true, "RunLoop"}, Case{0, true, "RunLoop"}, Case{99, true, "RunLoop"},
                         Case{0, false, "Idle"}, Case{2, false, "Idle"}}) {
        SCOPED_TRACE(c.firstNoteIndex);
        notes[0].animRunningLoop = c.note0HasClip ? "RunLoop" : "Missing";
        song.notes = rr::NoteList(notes);
        setting.idleAnim = clips.GetResource("Idle");
        dance->firstNoteIndex = c.firstNoteIndex;
        // Going back to idle first keeps a run loop left by the preceding case from passing as
        // this one's result.
        dance->PlayIdleAnim();
        // Capturing starts after the idle call, so only messages from the call under test are
        // counted.
        engine::LogCapture log;
        dance->PlayRunAnimOfTheFirstNote();
        EXPECT_EQ(CurrentClip()->name(), c.clip);
        EXPECT_EQ(log.count("PlayRunAnimOfTheFirstNote: cannot find a fucking run loop anim!"), c.note0HasClip ? 0 : 1);
        if (c.note0HasClip) {
            EXPECT_FLOAT_EQ(dance->animationComponent->currentState()->speed, 1.25f);
        }
    }
}

TEST_F(PlayerDanceAnim, TheLandingChainAndEachDeathPlayTheirClips) {
    NoteData& note = Note(1.0f);
    note.animLanding = "Landing";
    note.animRunningStart = "RunStart";
    note.animRunningLoop = "RunLoop";
    note.animRunningEnd = "RunEnd";
    for (const char* name : {"Landing", "RunStart", "RunEnd"}) AddClip(name, 0.5f);
    AddClip("RunLoop", 0.5f, true);
    dance->PlayLandingAnims(note);
    std::vector<std::string> order;
    for (const auto& [at, clip] : Watch(2.1f)) order.push_back(clip);
    // The loop is expected twice: between the start and end clips, and again after RunEnd, where
    // the runner keeps running.
    EXPECT_THAT(order, ElementsAre("Landing", "RunStart", "RunLoop", "RunEnd", "RunLoop"));

    setting.leftDieAnim = {AddClip("DieLeft", 1.0f)};
    setting.rightDieAnim = {AddClip("DieRight", 1.0f)};
    setting.defaultDieAnim = {AddClip("Die", 1.0f)};
    setting.wallDieAnim = {AddClip("DieWall", 1.0f)};
    using Type = rr::PlayerDeath::Type;
    for (const auto& [type, clip] : std::vector<std::pair<Type, const char*>>{
             {Type::Left, "DieLeft"}, {Type::Right, "DieRight"}, {Type::InAir, "Die"}, {Type::Wall, "DieWall"}}) {
        // No frame runs between the deaths, so each has to replace the clip of the one before
        // within the call itself.
        dance->OnPlayerDeath(type);
        EXPECT_EQ(CurrentClip()->name(), clip);
    }
}

TEST_F(PlayerDanceAnim, TheWinTurnsTheRunnerRoundDancesInAShuffledOrderAndReportsTheEnd) {
    setting.kLengthFactor = 10.0f;  // clips last 1.5 times their length in the chain
    setting.beforeWinAnimChainStart = {AddClip("WinStart", 0.5f)};
    setting.beforeWinAnimChainLoop = {AddClip("WinLoop", 1.0f)};
    setting.beforeWinAnimChainEnd = {AddClip("WinEnd", 0.5f)};
    setting.winAnimChain = {AddClip("Cheer", 1.0f), AddClip("Spin", 1.0f), AddClip("Hop", 1.0f)};
    // The limit is what ends the dances: uncapped, they would put the report at 6.5 s instead of 4
    // s.
    setting.maxWinAnimPlayTime = 2.0f;  // below the dances' 4.5 s
    rr::OpUtils::Seed(7);
    int completed = 0;
    float completedAt = -1.0f;
    const float start = engine::Time::time();
    dance->OnWinAnimCompleted.AddListener([&] {
        ++completed;
        completedAt = engine::Time::time() - start;
    });

    dance->PlayWinAnimOnWin();
    std::vector<std::string> order;
    // Each Watch begins by reporting the clip already playing, so a name equal to the last one is
    // dropped when the pieces are joined.
    const auto note = [&order](const auto& seen) {
        for (const auto& [at, clip] : seen)
            if (order.empty() || order.back() != clip) order.push_back(clip);
    };
    note(Watch(0.3f));
    EXPECT_NEAR(runner.transform().eulerAngles().y, 0.0f, 0.5f);  // the turn waits for the start part
    // After the unscaled start and loop lengths the runner faces backwards.
    note(Watch(1.2f + 0.05f));
    // About 1.55 s have passed, just beyond the 0.5 s start and 1 s loop after which the turn must
    // be finished.
    EXPECT_NEAR(runner.transform().eulerAngles().y, 180.0f, 0.5f);
    note(Watch(6.0f));
    ASSERT_GE(order.size(), 6u);
    EXPECT_THAT(std::vector<std::string>(order.begin(), order.begin() + 3), ElementsAre("WinStart", "WinLoop", "WinEnd"));
    // A set leaves the shuffled order open, yet three different names in three places mean that no
    // dance repeats before all have played.
    const std::set<std::string> dances(order.begin() + 3, order.begin() + 6);
    EXPECT_EQ(dances, (std::set<std::string>{"Cheer", "Spin", "Hop"}));
    // start 0.5 + loop 1 + end 0.5 (unscaled) + min(4.5 scaled, 2).
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(completedAt, 4.0f, 1.5f / 60.0f);

    // The shuffle follows the shared generator: another seed can give another order.
    std::set<std::vector<std::string>> orders;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        rr::OpUtils::Seed(seed);
        dance->PlayWinAnimOnWin();
        std::vector<std::string> firsts;
        // At 1.5 times their length the three opening clips take at most 3 s, so the watch reaches
        // the first dance, where the orders can differ.
        for (const auto& [at, clip] : Watch(3.0f + 0.05f)) firsts.push_back(clip);
        orders.insert(firsts);
    }
    // Different seeds may agree, so it is enough that two of the twelve runs differ.
    EXPECT_GT(orders.size(), 1u);
}

}  // namespace
