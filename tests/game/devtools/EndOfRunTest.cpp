// The end of a whole level of every shipped song, answered by taps on the screens as a player
// answers them: after a win the wheel's free spin pays, a video spin pays again and "No thanks"
// leads to the result; after a death the revive is bought with gems, the runner dies again, and
// cancelling leads to the result. The gems the wheel shows are the gems the record gains.

#include "tests/game/devtools/LevelTestRig.h"
#include "tests/support/SimulatedAdNetwork.h"
#include "tests/support/UiTaps.h"

#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameSettingLoader.h"
#include "game/data/PlayerData.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/player/PlayerScoreSystem.h"
#include "game/ui/gameplay/GameplayPresenter.h"
#include "game/scenes/GameplayScene.h"
#include "game/data/SongContent.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/GachaPresenter.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rr {
namespace {

using test::LevelTestRig;
using State = GameplayComposer::State;

PlayerRecord& Record() { return SingletonMono<PlayerData>::Instance()->playerRecord; }

bool Shown(const engine::Component* part) { return part && part->gameObject().activeInHierarchy(); }
bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

// A level of `songID` played by `pilot`, with an ad network that always fills, whose screens the
// test then answers with taps.
class EndOfRun {
public:
    EndOfRun(int songID, std::shared_ptr<engine::InputSource> pilot, bool stopAtTheWheel)
        : rig_(std::move(pilot), Options(songID, stopAtTheWheel)), taps_(rig_.engine(), *fingers_) {
        SimAdSettings settings;
        settings.fill_rate = 1.0;
        settings.fail_show_rate = 0.0;
        settings.load_seconds = 0.0;
        settings.video_seconds = 1.0;
        network_ = test::UseSimulatedAdNetwork(rig_.engine(), settings);
    }

    LevelTestRig& rig() { return rig_; }
    engine::Engine& engine() { return rig_.engine(); }
    test::UiTaps& taps() { return taps_; }
    GameUIPresenter& ui() { return *rig_.simulation().composer()->gamePresenter; }

    /// The player's finger takes over from the pilot.
    void TakeOver() {
        engine().SetInputSource(fingers_);
        engine().RunFrame();  // the pilot's finger lifts
    }

    /// Waits until the button takes taps, then taps it where it is drawn.
    bool TapWhenUsable(const std::string& path, const engine::Ref<engine::Button>& button) {
        if (!engine().RunUntil([&] { return button && button->IsInteractable(); }, 60 * 10)) {
            ADD_FAILURE() << path << " never became usable";
            return false;
        }
        return taps_.Tap(path);
    }

    void ExpectTheResult(int stars) {
        EndGamePresenter& screen = *ui().endGamePresenter;
        ASSERT_TRUE(Shown(&screen));
        EXPECT_EQ(screen.txtTitle->text, rig_.simulation().result().songTitle);
        const int score = rig_.simulation().composer()->playerScoreSystem->Score();
        EXPECT_EQ(screen.txtScore->text, std::to_string(score));
        // The player's first runs of the song: each is its best.
        EXPECT_EQ(screen.txtBestScore->text, "BEST: " + std::to_string(score));
        ASSERT_EQ(screen.imgStars.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(screen.imgStars[i]->gameObject().activeSelf(), i < stars) << "star " << i;
        EXPECT_FALSE(Shown(ui().gameplayPresenter.get())) << "the HUD's score is not left behind the result";
    }

private:
    static SimulationOptions Options(int songID, bool stopAtTheWheel) {
        SimulationOptions options;
        options.songID = songID;
        options.stopAtTheWheel = stopAtTheWheel;
        return options;
    }

    std::shared_ptr<engine::ScriptedInput> fingers_ = std::make_shared<engine::ScriptedInput>();
    LevelTestRig rig_;
    test::UiTaps taps_;
    engine::ScopedConnection network_;
};

class EndOfAWin : public ::testing::TestWithParam<int> {};

TEST_P(EndOfAWin, TheWheelPaysTheFreeSpinAndAVideoSpinAndTheResultShowsTheWin) {
    EndOfRun run(GetParam(), LevelTestRig::Pilot(AutoPilotMode::Perfect), /*stopAtTheWheel=*/true);
    ASSERT_TRUE(run.rig().simulation().Open()) << run.rig().simulation().result().error;
    const int gemsAtStart = Record().gemCount;
    const SimulationResult& r = run.rig().simulation().Run();
    ASSERT_EQ(r.outcome, SimulationResult::Outcome::Win) << r.error;
    ASSERT_EQ(r.stars, 3);
    run.TakeOver();

    GachaPresenter& wheel = *run.ui().gachaPresenter;
    EXPECT_FALSE(Shown(run.ui().gameplayPresenter.get())) << "the HUD's score is not left behind the wheel";
    int paid = 0;
    // One spin, from a balance of `before`: the record gains what the segment the wheel stops on
    // shows (the prize is paid as the wheel starts turning).
    const auto spin = [&](const char* which, int before) {
        SCOPED_TRACE(which);
        ASSERT_TRUE(run.engine().RunUntil([&] { return wheel.spinning(); }, 60 * 5)) << "the wheel never turned";
        const int won = Record().gemCount - before;
        EXPECT_GT(won, 0);
        ASSERT_TRUE(run.engine().RunUntil([&] { return !wheel.spinning(); }, 60 * 10));
        const int segment = wheel.spinRewardIndex();
        ASSERT_GE(segment, 0);
        EXPECT_EQ(wheel.listTxtGemCount[static_cast<std::size_t>(segment)]->text, std::to_string(won));
        paid += won;
    };
    spin("the free spin", gemsAtStart);
    if (HasFatalFailure()) return;
    const int beforeTheVideo = Record().gemCount;
    ASSERT_TRUE(run.TapWhenUsable("GameCanvas/GachaPresenter/TryAgainButton", wheel.btnTryAgain));
    spin("the video spin", beforeTheVideo);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(run.TapWhenUsable("GameCanvas/GachaPresenter/CancelButton", wheel.btnCancel));
    ASSERT_TRUE(run.engine().RunUntil([&] { return Shown(run.ui().endGamePresenter.get()); }, 60 * 5));
    EXPECT_EQ(Record().gemCount, gemsAtStart + paid);
    run.ExpectTheResult(3);
}

INSTANTIATE_TEST_SUITE_P(ShippedSongs, EndOfAWin, ::testing::ValuesIn(test::kShippedSongs));

// The runner that never steers dies at the first gap beside its line, and again after a revive.
class EndOfADeath : public ::testing::TestWithParam<int> {};

TEST_P(EndOfADeath, ARevivePaidInGemsThenAnotherDeathAndCancelLeadToTheResult) {
    EndOfRun run(GetParam(), LevelTestRig::Pilot(AutoPilotMode::Idle), /*stopAtTheWheel=*/false);
    ASSERT_TRUE(run.rig().simulation().Open()) << run.rig().simulation().result().error;
    Record().gemCount = 25;
    engine::Engine& engine = run.engine();
    const auto dead = [&] {
        GameplayComposer* c = run.rig().simulation().composer();
        return c && c->state() == State::Dead && Shown(c->gamePresenter->revivePresenter.get());
    };
    ASSERT_TRUE(engine.RunUntil(dead, 60 * 300)) << "the idle runner never died";
    run.TakeOver();
    const engine::Ref<GameplayComposer> first(run.rig().simulation().composer());
    RevivePresenter& offer = *run.ui().revivePresenter;
    EXPECT_EQ(offer.txtReviveGemPrice->text, "-10");
    ASSERT_TRUE(run.TapWhenUsable("GameCanvas/RevivePresenter/BottomBand/ReviveByGemButton", offer.btnReviveByGem));
    EXPECT_EQ(Record().gemCount, 15) << "the revive costs 10 gems";

    // The level is built again from the death; a fresh finger (the same idle pilot's way) plays it.
    ASSERT_TRUE(engine.RunUntil([&] {
        GameplayComposer* c = run.rig().simulation().composer();
        return !first && c && c->composed();
    }, 60 * 10));
    engine.SetInputSource(LevelTestRig::Pilot(AutoPilotMode::Idle));
    ASSERT_TRUE(engine.RunUntil(dead, 60 * 300)) << "the revived runner never died";
    run.TakeOver();
    RevivePresenter& again = *run.ui().revivePresenter;
    ASSERT_TRUE(run.TapWhenUsable("GameCanvas/RevivePresenter/BottomBand/CancelButton", again.btnCancel));
    ASSERT_TRUE(engine.RunUntil([&] { return Shown(run.ui().endGamePresenter.get()); }, 60 * 5));
    EXPECT_EQ(Record().gemCount, 15);
    run.ExpectTheResult(run.rig().simulation().composer()->playerScoreSystem->Stars());
}

INSTANTIATE_TEST_SUITE_P(ShippedSongs, EndOfADeath, ::testing::ValuesIn(test::kShippedSongs));

// The result's recommended song: a tap on its cell opens that song's level; with no strategy
// yielding a song the area is hidden.
TEST(EndOfRunRecommendation, ATapOnTheRecommendedSongStartsIt) {
    EndOfRun run(1, LevelTestRig::Pilot(AutoPilotMode::Idle), /*stopAtTheWheel=*/false);
    const SimulationResult& r = run.rig().Play();
    ASSERT_EQ(r.outcome, SimulationResult::Outcome::Death) << r.error;
    run.TakeOver();
    EndGamePresenter& screen = *run.ui().endGamePresenter;
    ASSERT_NE(screen.recommendedSong(), nullptr);
    const int recommended = screen.recommendedSong()->songContent->songID;
    EXPECT_NE(recommended, 1) << "not the song just played";
    EXPECT_TRUE(Shown(screen.goTryNewSong.get()));
    const engine::Ref<GameplayComposer> played(run.rig().simulation().composer());
    ASSERT_TRUE(run.taps().Tap("GameCanvas/EndGamePresenter/TryNewSong/SongCell"));
    ASSERT_TRUE(run.engine().RunUntil([&] {
        GameplayComposer* c = scenes::CurrentComposer();
        return !played && c && c->composed();
    }, 60 * 20)) << "no level opened";
    EXPECT_EQ(SingletonMono<PlayerData>::Instance()->currentSongPlayData->songContent->songID, recommended);
    EXPECT_EQ(Record().currentSongID, recommended);
}

TEST(EndOfRunRecommendation, WithNothingToRecommendTheAreaIsHidden) {
    EndOfRun run(1, LevelTestRig::Pilot(AutoPilotMode::Idle), /*stopAtTheWheel=*/false);
    ASSERT_TRUE(run.rig().simulation().Open());
    // Only songs for gems, and the player cannot afford one.
    auto* loader = run.engine().FindObjectOfType<GameSettingLoader>();
    ASSERT_TRUE(loader && loader->gameSetting);
    loader->gameSetting->nextSongStrategy = {"gem"};
    Record().gemCount = 0;
    const SimulationResult& r = run.rig().simulation().Run();
    ASSERT_EQ(r.outcome, SimulationResult::Outcome::Death) << r.error;
    EndGamePresenter& screen = *run.ui().endGamePresenter;
    EXPECT_EQ(screen.recommendedSong(), nullptr);
    EXPECT_FALSE(Shown(screen.goTryNewSong.get()));
    EXPECT_TRUE(Shown(screen.btnPlayAgain.get()));
}

}  // namespace
}  // namespace rr
