/*
 * Hands out the runner's components through one lazy look-up: a getter returns its cached
 * reference while that still reads non-null, and otherwise asks the game object and caches the
 * answer. Finding the death watcher or the dance also fetches the sensor by the same path and
 * stores it in them. A separate static step puts a runner object on its physics layer.
 */
#include "game/player/PlayerEntity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "game/gameplay/IParticleWrapper.h"  // completes the dance's particle pools
#include "game/player/PlayerController.h"
#include "game/player/PlayerDance.h"
#include "game/player/PlayerDeath.h"
#include "game/player/PlayerForce.h"
#include "game/player/PlayerSensor.h"
#include "game/player/PlayerWin.h"

namespace rr {
namespace {

// The cached component, else the one on `object` (cached now); `onFound` runs for a fresh find.
template <class T, class OnFound>
T* Lookup(engine::Ref<T>& cache, const engine::GameObject& object, OnFound onFound) {
    if (T* cached = cache.get()) return cached;
    T* found = object.GetComponent<T>();
    // A miss stores null, so the next call searches again and picks up a component added in the
    // meantime.
    cache = found;
    if (found) onFound(*found);
    return found;
}

template <class T>
T* Lookup(engine::Ref<T>& cache, const engine::GameObject& object) {
    return Lookup(cache, object, [](T&) {});
}

}  // namespace

// Copies the base only: the cached references of `other` lead to another runner's components.
PlayerEntity::PlayerEntity(const PlayerEntity& other) : Component(other) {}

PlayerDeath* PlayerEntity::playerDeath() {
    return Lookup(_playerDeath, gameObject(), [this](PlayerDeath& death) { death.iPlayerSensor = playerSensor(); });
}

PlayerController* PlayerEntity::playerController() { return Lookup(_playerController, gameObject()); }

PlayerDance* PlayerEntity::playerDance() {
    return Lookup(_playerDance, gameObject(), [this](PlayerDance& dance) { dance.iPlayerSensor = playerSensor(); });
}

PlayerForce* PlayerEntity::playerForce() { return Lookup(_playerForce, gameObject()); }

PlayerSensor* PlayerEntity::playerSensor() { return Lookup(_playerSensor, gameObject()); }

PlayerWin* PlayerEntity::playerWin() { return Lookup(_playerWin, gameObject()); }

void PlayerEntity::SetUpRunnerLayer(engine::GameObject& runner) {
    const int layer = engine::Layers::NameToLayer("Player");
    // A negative index means the name is unknown; the runner then keeps the layer it had.
    if (layer < 0) {
        engine::Log::Error("PlayerEntity: the layer table has no \"Player\" layer");
        return;
    }
    runner.setLayer(layer);
}

}  // namespace rr
