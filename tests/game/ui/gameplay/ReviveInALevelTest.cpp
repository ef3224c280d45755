// A whole level with the player's finger on the revive offer: the runner dies, the player pays 10
// gems to revive, the rebuilt level goes on from the death, the runner dies again with no gems
// left, the player gives up, and the result screen closes the level.

#include "tests/game/devtools/LevelTestRig.h"

#include "engine/input/ScriptedInput.h"
#include "game/core/NoticeService.h"
#include "game/data/PlayerData.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/services/AnalyticService.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"
#include "tests/support/UiTaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr {
namespace {

using test::LevelTestRig;
using State = GameplayComposer::State;

constexpr glm::vec2 kOnTheTrack{540.0f, 960.0f};  // away from the HUD's buttons
constexpr const char* kGemButton = "GameCanvas/RevivePresenter/BottomBand/ReviveByGemButton";
constexpr const char* kCancelButton = "GameCanvas/RevivePresenter/BottomBand/CancelButton";

TEST(ReviveInALevel, ARevivePaidWithGemsThenAGiveUpEndsOnTheResultScreen) {
    auto input = std::make_shared<engine::ScriptedInput>();
    input->SetScreenSize(1080, 1920);
    SimulationOptions options;
    options.songID = 2;
    LevelTestRig rig(input, options);
    ASSERT_TRUE(rig.simulation().Open());
    engine::Engine& engine = rig.engine();
    test::UiTaps taps(engine, *input);
    PlayerRecord& record = SingletonMono<PlayerData>::Instance()->playerRecord;
    record.gemCount = 10;

    // A finger held still never steers: the runner falls within a few notes.
    const auto dieWithTheFingerStill = [&](GameplayComposer& composer) {
        input->TouchDown(0, kOnTheTrack);
        const bool died = engine.RunUntil([&] { return composer.state() == State::Dead; }, 60 * 120);
        input->TouchUp(0);
        engine.RunFrame();
        return died;
    };

    const engine::Ref<GameplayComposer> first(rig.simulation().composer());
    ASSERT_TRUE(first);
    ASSERT_TRUE(dieWithTheFingerStill(*first));
    ASSERT_TRUE(first->gamePresenter->revivePresenter->isShown());
    ASSERT_TRUE(taps.Tap(kGemButton));
    EXPECT_EQ(record.gemCount, 0);

    // The revive rebuilds the gameplay object: a new composer, ready where the runner died.
    ASSERT_TRUE(engine.RunUntil([&] {
        GameplayComposer* now = rig.simulation().composer();
        return !first && now && now->composed();
    }, 600));
    GameplayComposer& second = *rig.simulation().composer();
    ASSERT_TRUE(dieWithTheFingerStill(second));

    // No gems left: the offer stays open with the message, and the player gives up.
    RevivePresenter& offer = *second.gamePresenter->revivePresenter;
    std::vector<std::string> notices;
    const engine::ScopedConnection listening =
        NoticeService::OnNotice.AddListener([&notices](const std::string& text) { notices.push_back(text); });
    ASSERT_TRUE(taps.Tap(kGemButton));
    EXPECT_EQ(notices, std::vector<std::string>{"You don't have enough Gems!"});
    EXPECT_TRUE(offer.isShown());
    EXPECT_EQ(record.gemCount, 0);
    ASSERT_TRUE(taps.Tap(kCancelButton));
    EndGamePresenter& result = *second.gamePresenter->endGamePresenter;
    EXPECT_TRUE(engine.RunUntil([&] { return result.gameObject().activeInHierarchy(); }, 60));
    EXPECT_FALSE(offer.isShown());

    // The composer's revive report carries the choice the offer kept.
    const auto* analytics = AnalyticService::Instance();
    ASSERT_TRUE(analytics && analytics->localAnalytics());
    const auto revives = analytics->localAnalytics()->EventsNamed("song_revive");
    ASSERT_EQ(revives.size(), 1u);
    bool gemMethod = false;
    for (const auto& p : *revives[0].parameters)
        if (p.key == "revive_method") gemMethod = ToText(p.value) == "gem";
    EXPECT_TRUE(gemMethod);
}

}  // namespace
}  // namespace rr
