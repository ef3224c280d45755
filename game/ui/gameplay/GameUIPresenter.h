#pragma once
// GameUIPresenter: the gameplay scene's user-interface root. It switches between the screens as the
// level runs: the HUD while playing, the revive offer on a death, the reward wheel after a won
// level (behind the interstitial, when one is due) and the result screen at the end; the HUD (the
// running score and the progress) is hidden behind the last two. A screen is
// shown and hidden by activating and deactivating its object.
// Does not: decide anything about the game; the gameplay tells it what happened through events.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/player/PlayerDeath.h"

namespace rr {

class GameplayPresenter;
class ProgressPresenter;
class RevivePresenter;
class PausePresenter;
class GachaPresenter;
class EndGamePresenter;

class GameUIPresenter final : public engine::Component {
    RR_COMPONENT(GameUIPresenter)
public:
    // Scene data: the screens.
    engine::Ref<GameplayPresenter> gameplayPresenter;
    engine::Ref<ProgressPresenter> progressPresenter;
    engine::Ref<RevivePresenter> revivePresenter;
    engine::Ref<PausePresenter> pausePresenter;
    engine::Ref<GachaPresenter> gachaPresenter;
    engine::Ref<EndGamePresenter> endGamePresenter;

    /// When the level is set up: the HUD shown with its progress reset, every other screen hidden.
    void PrepareUI();
    /// Listener of the death event: the revive offer.
    void OnPlayerDeath(PlayerDeath::Type deathType);
    /// Listener of the win animation's end: the result screen's "Level complete" banner, then the
    /// interstitial when due, then (whatever it reports) the reward wheel.
    void OnGameEnded();
    void ShowGachaScreen();
    /// Listener of the reward wheel's end: the result screen.
    void ShowEndGameScreen();
    /// Listener of the revive offer's cancel event.
    void OnPlayerRefuseToRevive();

protected:
    void Fields(engine::FieldVisitor& v) override;

private:
    void ShowInterstitialThenGacha();
};

}  // namespace rr
