// The gameplay scene: every copy of the gameplay object template refers into itself, so a rebuilt
// level (a revive) drives its own track, clock, screens and runner, never the old one's.

#include "tests/game/gameplay/GameplaySceneRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/NoteCatcher.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameplayComposer.h"
#include "game/gameplay/GameplayReloader.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MusicSystem.h"
#include "game/gameplay/PubSubManager.h"
#include "game/player/PlayerEntity.h"
#include "game/player/PlayerScoreSystem.h"
#include "game/ui/gameplay/EndGamePresenter.h"
#include "game/ui/gameplay/GachaPresenter.h"
#include "game/ui/gameplay/GameUIPresenter.h"
#include "game/ui/gameplay/GameplayPresenter.h"
#include "game/ui/gameplay/PausePresenter.h"
#include "game/ui/gameplay/ProgressPresenter.h"
#include "game/ui/gameplay/RevivePresenter.h"

#include "tests/support/ReferenceScan.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

using GameplaySceneTest = test::GameplaySceneRig;

bool Under(const engine::Component* c, const engine::GameObject& root) {
    for (const engine::Transform* t = c ? &c->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// Every reference of the level's components that the template set points into `root`.
void ExpectRefersInto(GameplayComposer& composer) {
    const engine::GameObject& root = composer.gameObject();
    EXPECT_TRUE(Under(composer.mapGenerator, root));
    EXPECT_TRUE(Under(composer.musicSystem, root));
    EXPECT_TRUE(Under(composer.gamePresenter, root));
    EXPECT_TRUE(Under(composer.playerScoreSystem, root));
    EXPECT_TRUE(Under(composer.inputNoteIndex, root));
    EXPECT_TRUE(Under(composer.existingPlayerEntity(), root));
    const auto* wiring = root.GetComponentInChildren<PubSubManager>();
    ASSERT_NE(wiring, nullptr);
    EXPECT_TRUE(Under(wiring->noteCatcher, root));
    EXPECT_EQ(wiring->scoreSystem, composer.playerScoreSystem);
    EXPECT_EQ(wiring->gameUIPresenter, composer.gamePresenter);
    EXPECT_EQ(wiring->gameplayComposer, &composer);
    EXPECT_EQ(wiring->mapGenerator, composer.mapGenerator);
    EXPECT_EQ(wiring->musicSystem, composer.musicSystem);
    const GameUIPresenter& ui = *composer.gamePresenter;
    EXPECT_TRUE(Under(ui.gameplayPresenter.get(), root));
    EXPECT_TRUE(Under(ui.gameplayPresenter->txtScore.get(), root));
    EXPECT_TRUE(Under(ui.progressPresenter.get(), root));
    EXPECT_TRUE(Under(ui.progressPresenter->sliderProgress.get(), root));
    for (const auto& star : ui.progressPresenter->imgActiveStars) EXPECT_TRUE(Under(star.get(), root));
    EXPECT_TRUE(Under(ui.pausePresenter.get(), root));
    EXPECT_TRUE(Under(ui.revivePresenter.get(), root));
    EXPECT_TRUE(Under(ui.gachaPresenter.get(), root));
    EXPECT_TRUE(Under(ui.endGamePresenter.get(), root));
    EXPECT_TRUE(Under(composer.musicSystem->music.get(), root));
    // The camera is the scene's: it outlives every level and follows the runner of the live one.
    ASSERT_NE(composer.mainCamera, nullptr);
    EXPECT_FALSE(Under(composer.mainCamera, root));
    ASSERT_NE(composer.cameraFollow, nullptr);
    EXPECT_EQ(composer.cameraFollow->target, &composer.existingPlayerEntity()->transform());
}

TEST_F(GameplaySceneTest, EveryCopyOfTheGameplayTemplateRefersIntoItself) {
    UseSong(test::SongText(20));
    GameplayComposer* first = Open();
    ASSERT_TRUE(first->composed());
    ExpectRefersInto(*first);
    first->Revive();
    GameplayComposer* again = WaitForNewLevel(first);
    ASSERT_NE(again, nullptr);
    ExpectRefersInto(*again);
}

// The whole live level, byte by byte: a reference the scene builder sets by code but a class leaves
// out of its declared Fields would still point into the template after the copy.
TEST_F(GameplaySceneTest, NoPartOfALevelPointsIntoTheTemplateItWasCopiedFrom) {
    UseSong(test::SongText(20));
    GameplayComposer* composer = Open();
    ASSERT_TRUE(composer->composed());
    GameplayReloader* reloader = GameplayReloader::Instance();
    ASSERT_NE(reloader, nullptr);
    ASSERT_TRUE(reloader->gameplayTemplate);
    const std::string stale = test::StalePointers(composer->gameObject(), *reloader->gameplayTemplate);
    EXPECT_TRUE(stale.empty()) << "pointers into the gameplay template:\n" << stale;
}

}  // namespace
}  // namespace rr
