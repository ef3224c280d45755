// The event wiring of the gameplay object: every listener connected once, in the fixed order, and
// a rebuilt gameplay object wired exactly like the first.

#include "tests/game/gameplay/GameplaySceneRig.h"

#include "game/gameplay/GameplayComposer.h"
#include "game/gameplay/MusicSystem.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerDance.h"
#include "game/player/PlayerEntity.h"
#include "game/player/PlayerScoreSystem.h"
#include "game/player/PlayerSensor.h"
#include "game/player/PlayerWin.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

using WiringTest = test::GameplaySceneRig;

// How many listeners each wired event has (the wiring's own, and the level sounds' one on the
// entry, star, death and win events; the scene binds none of these).
std::vector<std::size_t> ListenerCounts(GameplayComposer& c) {
    PlayerEntity& runner = *c.existingPlayerEntity();
    return {runner.playerSensor()->OnPlayerEnterTrigger.ListenerCount(),
            runner.playerSensor()->OnPlayerStayInTrigger.ListenerCount(),
            runner.playerSensor()->OnPlayerLeaveTrigger.ListenerCount(),
            c.playerScoreSystem->OnScoreChanged.ListenerCount(),
            c.playerScoreSystem->OnStarChanged.ListenerCount(),
            c.musicSystem->OnMusicNoteIndexChanged.ListenerCount(),
            c.OnPlay.ListenerCount(),
            c.OnPause.ListenerCount(),
            c.OnUnPause.ListenerCount(),
            c.gamePresenter->revivePresenter->OnPlayerReviveValidated.ListenerCount(),
            c.gamePresenter->revivePresenter->OnPlayerReviveCanceled.ListenerCount(),
            runner.playerController()->OnTouchBegin.ListenerCount(),
            runner.playerController()->OnTouchEnded.ListenerCount(),
            runner.playerDeath()->OnPlayerDeath.ListenerCount(),
            runner.playerWin()->OnStop.ListenerCount(),
            runner.playerWin()->OnWin.ListenerCount(),
            runner.playerDance()->OnWinAnimCompleted.ListenerCount()};
}

TEST_F(WiringTest, ConnectsEveryEventOnceAndARebuiltLevelTheSame) {
    UseSong(test::SongText(30));
    GameplayComposer* first = Open();
    ASSERT_TRUE(first->composed());
    const std::vector<std::size_t> expected = {8, 1, 3, 1, 2, 3, 1, 1, 1, 1, 1, 1, 1, 7, 2, 3, 2};
    EXPECT_EQ(ListenerCounts(*first), expected);

    first->Revive();
    GameplayComposer* again = WaitForNewLevel(first);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ListenerCounts(*again), expected);
}

// Notes the stored resume index at the moment its object is shown.
class ShownProbe final : public engine::Component {
    RR_COMPONENT(ShownProbe)
public:
    std::optional<int> storedWhenShown;

protected:
    void OnEnable() override {
        storedWhenShown = SingletonMono<MemoryStorage>::Instance()->scene.Load<std::int32_t>(
            GameplayComposer::kLastPlayedNoteIndexKey, -1);
    }
};

TEST_F(WiringTest, ADeathStoresTheResumeIndexBeforeTheReviveScreenOpens) {
    UseSong(test::SongText(30));
    GameplayComposer* composer = Open();
    ASSERT_TRUE(composer->composed());
    RevivePresenter& revive = *composer->gamePresenter->revivePresenter;
    ASSERT_FALSE(revive.isShown());
    auto& probe = revive.gameObject().AddComponent<ShownProbe>();
    composer->musicSystem->SetTime(12.5f);  // the music has passed note 11
    composer->existingPlayerEntity()->playerDeath()->OnPlayerDeath.Invoke(PlayerDeath::Type::InAir);
    EXPECT_EQ(composer->state(), GameplayComposer::State::Dead);
    EXPECT_TRUE(revive.isShown());
    ASSERT_TRUE(probe.storedWhenShown);
    EXPECT_EQ(*probe.storedWhenShown, composer->musicSystem->CurrentMusicNoteIndex());
    EXPECT_GT(*probe.storedWhenShown, 0);
}

}  // namespace
}  // namespace rr
