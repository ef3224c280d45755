// The runner's entity: each component found once and kept, the sensor handed to the death watcher
// and the dance when they are first asked for, and a copied runner finding its own components.

#include "game/player/PlayerEntity.h"

#include "engine/physics/Layers.h"
#include "game/gameplay/IParticleWrapper.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerDance.h"
#include "game/player/PlayerDeath.h"
#include "game/player/PlayerForce.h"
#include "game/player/PlayerSensor.h"
#include "game/player/PlayerWin.h"
#include "tests/game/player/RunnerFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace rr;

// Builds a runner carrying the entity and the components it looks up, then compares what the
// entity's accessors return with what GetComponent finds on the same object. The first accessor
// call fills the cache and passes the sensor on, so the tests depend on order: state is read
// before that call, or a runner is copied after it, to show which step made the change.
class PlayerEntityTest : public test::RunnerFixture {
protected:
    engine::GameObject& MakeFullRunner() {
        engine::GameObject& runner = MakeRunner();
        runner.AddComponent<PlayerEntity>();
        runner.AddComponent<PlayerSensor>();
        runner.AddComponent<PlayerController>();
        runner.AddComponent<PlayerDance>();
        runner.AddComponent<PlayerForce>();
        runner.AddComponent<PlayerDeath>();
        runner.AddComponent<PlayerWin>();
        return runner;
    }
};

TEST_F(PlayerEntityTest, EachComponentIsFoundOnceAndTheSensorHandedToDeathAndDance) {
    engine::GameObject& runner = MakeFullRunner();
    PlayerEntity& entity = *runner.GetComponent<PlayerEntity>();
    PlayerSensor* sensor = runner.GetComponent<PlayerSensor>();
    PlayerDeath* death = runner.GetComponent<PlayerDeath>();
    PlayerDance* dance = runner.GetComponent<PlayerDance>();
    // Adding the components hands nothing over, so both fields are still null here. Once
    // playerDeath() or playerDance() has been called, this starting state can no longer be
    // observed.
    EXPECT_EQ(death->iPlayerSensor, nullptr);
    EXPECT_EQ(dance->iPlayerSensor, nullptr);

    EXPECT_EQ(entity.playerDeath(), death);
    // The field holds the interface pointer, so the sensor is cast to IPlayerSensor before the two
    // addresses are compared.
    EXPECT_EQ(death->iPlayerSensor, static_cast<IPlayerSensor*>(sensor));
    EXPECT_EQ(entity.playerDance(), dance);
    EXPECT_EQ(dance->iPlayerSensor, static_cast<IPlayerSensor*>(sensor));
    EXPECT_EQ(entity.playerSensor(), sensor);
    EXPECT_EQ(entity.playerController(), runner.GetComponent<PlayerController>());
    EXPECT_EQ(entity.playerForce(), runner.GetComponent<PlayerForce>());
    EXPECT_EQ(entity.playerWin(), runner.GetComponent<PlayerWin>());

    // Kept: the hand-over happens when the cache fills, not on every call.
    death->iPlayerSensor = nullptr;
    EXPECT_EQ(entity.playerDeath(), death);
    // The field was cleared by hand above, so a second hand-over would show up here as a non-null
    // sensor.
    EXPECT_EQ(death->iPlayerSensor, nullptr);
}

TEST_F(PlayerEntityTest, AMissingComponentReadsEmptyUntilItIsThere) {
    engine::GameObject& runner = MakeRunner();
    PlayerEntity& entity = runner.AddComponent<PlayerEntity>();
    // Asking too early must not fix the empty answer: the same accessor has to look again and find
    // the component added on the next line.
    EXPECT_EQ(entity.playerWin(), nullptr);
    PlayerWin& win = runner.AddComponent<PlayerWin>();
    EXPECT_EQ(entity.playerWin(), &win);

    // Without a sensor the death watcher is found all the same, with no sensor to hold.
    PlayerDeath& death = runner.AddComponent<PlayerDeath>();
    EXPECT_EQ(entity.playerDeath(), &death);
    EXPECT_EQ(death.iPlayerSensor, nullptr);
}

TEST_F(PlayerEntityTest, ACopiedRunnerFindsItsOwnComponents) {
    engine::GameObject& original = MakeFullRunner();
    PlayerEntity& originalEntity = *original.GetComponent<PlayerEntity>();
    ASSERT_TRUE(originalEntity.playerDeath());  // the original's caches are full

    engine::GameObject& copy = engine::Instantiate(original);
    PlayerEntity& entity = *copy.GetComponent<PlayerEntity>();
    // The copy was made with the original's cache already full. Had the cached pointer been copied
    // along, this would return the original's death watcher.
    EXPECT_EQ(entity.playerDeath(), copy.GetComponent<PlayerDeath>());
    // When the copy was made, the original's death watcher already held the original's sensor, so
    // the copy's must end up pointing at the sensor on its own runner.
    EXPECT_EQ(entity.playerDeath()->iPlayerSensor, static_cast<IPlayerSensor*>(copy.GetComponent<PlayerSensor>()));
    EXPECT_EQ(entity.playerController(), copy.GetComponent<PlayerController>());
}

TEST_F(PlayerEntityTest, TheSetUpPutsTheRunnerOnThePlayerLayer) {
    engine::GameObject& runner = engine::GameObject::CreateTemplate("Runner");
    // The set-up works on a bare template without a PlayerEntity on it, and the layer is read back
    // by name so that the test depends on no layer number.
    PlayerEntity::SetUpRunnerLayer(runner);
    EXPECT_EQ(engine::Layers::LayerToName(runner.layer()), "Player");
}

}  // namespace
