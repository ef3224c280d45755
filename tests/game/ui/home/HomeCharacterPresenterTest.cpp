// The home character: each character's object is made once and kept, stands with every gameplay
// part off but the dance, and dances one random clip after another while it is shown; choosing the
// one on display changes nothing, and a hidden one stops at its next pick.

#include "tests/game/ui/home/HomeStageRig.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/data/AnimationDatabase.h"
#include "game/data/CharacterContent.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerDance.h"
#include "game/player/PlayerDeath.h"
#include "game/player/PlayerEntity.h"
#include "game/player/PlayerForce.h"
#include "game/player/PlayerSensor.h"
#include "game/player/PlayerWin.h"
#include "game/ui/home/HomeCharacterPresenter.h"

#include <memory>
#include <string>

namespace rr {
namespace {

using HomeCharacterPresenterTest = test::HomeStageRig;

engine::AnimationPlayer& Animation(engine::GameObject& model) {
    return *model.GetComponent<PlayerEntity>()->playerDance()->animationComponent;
}

std::string CurrentClip(engine::GameObject& model) {
    const engine::AnimationState* state = Animation(model).currentState();
    return state && state->clip() ? state->clip()->name() : "";
}

TEST_F(HomeCharacterPresenterTest, TheCurrentCharacterStandsWithOnlyItsDanceOn) {
    Open();
    HomeCharacterPresenter& presenter = *stage_.character;
    ASSERT_NE(presenter.currentCharacter(), nullptr);
    EXPECT_EQ(presenter.currentCharacter()->characterID, Data().currentCharacter->characterID);
    engine::GameObject* model = presenter.currentCharacterModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform().parent(), presenter.contentTransform);
    EXPECT_EQ(model->transform().localPosition(), glm::vec3(0.0f));
    PlayerEntity& entity = *model->GetComponent<PlayerEntity>();
    const struct {
        const char* part;
        const engine::Component* component;
        bool enabled;
    } parts[] = {
        {"controller", entity.playerController(), false}, {"death", entity.playerDeath(), false},
        {"force", entity.playerForce(), false},           {"sensor", entity.playerSensor(), false},
        {"win", entity.playerWin(), false},               {"dance", entity.playerDance(), true},
    };
    for (const auto& p : parts) {
        SCOPED_TRACE(p.part);
        ASSERT_NE(p.component, nullptr);
        EXPECT_EQ(p.component->enabled(), p.enabled);
    }
}

TEST_F(HomeCharacterPresenterTest, TheDanceGoesOnFromClipToClip) {
    Open();
    engine::GameObject& model = *stage_.character->currentCharacterModel();
    std::string last = CurrentClip(model);
    int changes = 0;
    for (int frame = 0; frame < 40 * 60; ++frame) {
        engine_.RunFrame();
        const std::string now = CurrentClip(model);
        if (now != last) ++changes;
        last = now;
        bool danceClip = false;
        for (const auto& clip : stage_.character->listAnimDance) danceClip |= clip->name() == now;
        ASSERT_TRUE(danceClip) << now;
    }
    // Clips of 1.6 to 2.4 s: a chain that stopped after its first would show no change at all.
    EXPECT_GE(changes, 6);
}

TEST_F(HomeCharacterPresenterTest, ChoosingTheCharacterOnDisplayChangesNothing) {
    Open();
    HomeCharacterPresenter& presenter = *stage_.character;
    RunSeconds(0.5f);
    engine::GameObject* model = presenter.currentCharacterModel();
    const engine::AnimationState* state = Animation(*model).currentState();
    const float time = state->time();
    // A restarted dance would now cross-fade to this clip.
    presenter.listAnimDance = {SingletonMono<AnimationDatabase>::Instance()->GetResource("RunLoop")};
    // The same character, as a fresh record of the catalogue's.
    presenter.SwapCharacter(std::make_shared<CharacterContent>(*Data().currentCharacter));
    EXPECT_EQ(presenter.currentCharacterModel(), model);
    EXPECT_EQ(Animation(*model).currentState(), state);
    EXPECT_EQ(state->time(), time);
    EXPECT_EQ(presenter.contentTransform->childCount(), 1);
}

TEST_F(HomeCharacterPresenterTest, SwitchingBackReusesTheObjectAndAHiddenCharacterStopsDancing) {
    Open();
    HomeCharacterPresenter& presenter = *stage_.character;
    ASSERT_GE(Data().listCharacterContent.size(), 2u);
    const auto first = Data().currentCharacter;
    std::shared_ptr<const CharacterContent> second;
    for (const auto& c : Data().listCharacterContent)
        if (c->characterID != first->characterID) second = c;
    engine::GameObject* firstModel = presenter.currentCharacterModel();

    presenter.SwapCharacter(second);
    engine::GameObject* secondModel = presenter.currentCharacterModel();
    ASSERT_NE(secondModel, firstModel);
    EXPECT_FALSE(firstModel->activeSelf());
    EXPECT_TRUE(secondModel->activeSelf());
    EXPECT_EQ(presenter.ModelFor(second->characterID), secondModel);

    // The hidden one's chain ends at its next pick.
    {
        engine::LogCapture log;
        const engine::AnimationState* before = Animation(*firstModel).currentState();
        presenter.PlayRandomAnim(*firstModel->GetComponent<PlayerEntity>());
        EXPECT_EQ(log.count("Stop play next anim because the char is disabled"), 1);
        EXPECT_EQ(Animation(*firstModel).currentState(), before);
    }
    RunSeconds(3.0f);

    presenter.SwapCharacter(first);
    EXPECT_EQ(presenter.currentCharacterModel(), firstModel);
    EXPECT_TRUE(firstModel->activeSelf());
    EXPECT_FALSE(secondModel->activeSelf());
    EXPECT_EQ(presenter.contentTransform->childCount(), 2);
    // Shown again, it dances on: a fresh clip comes when the one it was given ends.
    const engine::AnimationState* given = Animation(*firstModel).currentState();
    ASSERT_NE(given, nullptr);
    RunSeconds(given->remainingDuration() + 0.5f);
    EXPECT_TRUE(Animation(*firstModel).currentState() != given || given->time() < 1.0f);
}

}  // namespace
}  // namespace rr
