#pragma once
// PlayerEntity: how the rest of the game reaches the runner's components. Each property looks its
// component up on the runner the first time it is asked for and keeps it; the death watcher and the
// dance receive the sensor (as their iPlayerSensor) when they are first found, so whoever asks the
// entity for them gets them ready to use.
// Does not: own the components (the runner object does) or make any that are missing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace rr {

class PlayerController;
class PlayerDance;
class PlayerDeath;
class PlayerForce;
class PlayerSensor;
class PlayerWin;

class PlayerEntity final : public engine::Component {
    RR_COMPONENT(PlayerEntity)
public:
    PlayerEntity() = default;
    PlayerEntity(const PlayerEntity& other);  // a copy finds the components of its own runner

    /// Null when the runner has no such component.
    PlayerDeath* playerDeath();
    PlayerController* playerController();
    PlayerDance* playerDance();
    PlayerForce* playerForce();
    PlayerSensor* playerSensor();
    PlayerWin* playerWin();

    /// The template set-up: the runner lives on the layer "Player".
    static void SetUpRunnerLayer(engine::GameObject& runner);

private:
    // Cached look-ups; a component destroyed since reads empty and is looked up again.
    engine::Ref<PlayerDeath> _playerDeath;
    engine::Ref<PlayerController> _playerController;
    engine::Ref<PlayerDance> _playerDance;
    engine::Ref<PlayerForce> _playerForce;
    engine::Ref<PlayerSensor> _playerSensor;
    engine::Ref<PlayerWin> _playerWin;
};

}  // namespace rr
