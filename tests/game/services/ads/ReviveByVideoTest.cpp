// A whole level with the simulated ad network behind the ad layer: a player with 10 gems dies,
// the revive by rewarded video is offered, and watching it to the end revives the runner; with
// nothing to fill the network, no video is offered and asking for one fails with the notice.

#include "tests/game/devtools/LevelTestRig.h"
#include "tests/support/SimulatedAdNetwork.h"

#include "engine/core/Log.h"
#include "game/data/PlayerData.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/services/AdsSystem.h"
#include "game/services/ads/AdHelper.h"
#include "game/services/ads/sim/SimAdNetwork.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"

#include <gtest/gtest.h>

#include <optional>

namespace rr {
namespace {

using test::LevelTestRig;
using State = GameplayComposer::State;

struct DeathOffer {
    bool reached = false;
    bool videoReady = false;
    std::optional<bool> earned;
    bool revived = false;
};

// Plays the idle runner to its first death, waits there a few seconds (the offer is open; the
// network's loads are long done), asks for the video and, when it is earned, revives.
DeathOffer DieAndAskForTheVideo(double fillRate) {
    SimulationOptions options;
    options.songID = 2;
    options.reviveOnDeath = 1;
    LevelTestRig rig(LevelTestRig::Pilot(AutoPilotMode::Idle), options);
    engine::ScopedConnection network;
    SimAdSettings settings;
    settings.fill_rate = fillRate;
    settings.fail_show_rate = 0.0;
    settings.load_seconds = 0.5;
    settings.video_seconds = 2.0;
    network = test::UseSimulatedAdNetwork(rig.engine(), settings);
    EXPECT_TRUE(rig.simulation().Open());
    SingletonMono<PlayerData>::Instance()->playerRecord.gemCount = 10;

    DeathOffer offer;
    engine::Engine& engine = rig.engine();
    const engine::Ref<GameplayComposer> first(rig.simulation().composer());
    int framesDead = 0;
    bool asked = false;
    for (int frame = 0; frame < 60 * 300 && !offer.revived; ++frame) {
        engine.RunFrame();
        GameplayComposer* c = rig.simulation().composer();
        if (first && c == first.get() && c->state() == State::Dead && !asked && ++framesDead > 180) {
            offer.reached = true;
            AdsSystem* ads = SingletonMono<AdsSystem>::Instance();
            offer.videoReady = ads->IsRewardAdsReady();
            asked = true;
            const engine::Ref<RevivePresenter> revive(c->gamePresenter->revivePresenter.get());
            ads->DoWatchRewardAds(RewardType::Continue, [&offer, revive](bool earned) {
                offer.earned = earned;
                if (earned && revive) revive->Revive();
            });
        }
        if (asked && offer.earned == false) break;
        if (c && !first && c->composed()) offer.revived = true;
    }
    return offer;
}

TEST(ReviveByVideo, AVideoWatchedToTheEndRevivesTheRunner) {
    const DeathOffer offer = DieAndAskForTheVideo(1.0);
    ASSERT_TRUE(offer.reached);
    EXPECT_TRUE(offer.videoReady);
    EXPECT_EQ(offer.earned, true);
    EXPECT_TRUE(offer.revived);
}

TEST(ReviveByVideo, WithNothingToFillNoVideoIsOfferedAndAskingFailsWithTheNotice) {
    engine::LogCapture log;
    const DeathOffer offer = DieAndAskForTheVideo(0.0);
    ASSERT_TRUE(offer.reached);
    EXPECT_FALSE(offer.videoReady);
    EXPECT_EQ(offer.earned, false);
    EXPECT_FALSE(offer.revived);
    EXPECT_GE(log.count("ShowRewardVideo Failed"), 1);
}

}  // namespace
}  // namespace rr
