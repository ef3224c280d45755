#pragma once
// PlayerForce: the runner's height in the air. At each take-off it works out the vertical speed
// that brings the runner to the next platform's height exactly when that platform's first note is
// due, then adds gravity every physics step while no platform volume holds the runner. After a
// fall death (not a wall) the runner falls under plain gravity for good.
// Does not: set the height on platforms (the dance snaps the runner there) or move it sideways.

#include "engine/core/Component.h"
#include "game/player/PlayerDeath.h"
#include "game/player/TriggerType.h"

#include <cstdint>

namespace engine {
class BoxCollider;
}

namespace rr {

struct MapSetting;

class PlayerForce final : public engine::Component {
    RR_COMPONENT(PlayerForce)
public:
    const MapSetting* mapSetting = nullptr;  ///< injected by the composer

    void OnPlayerEnterTrigger(TriggerType triggerType, engine::BoxCollider& other);
    void OnPlayerLeaveTrigger(TriggerType triggerType, engine::BoxCollider& other);
    void OnPlayerDeath(PlayerDeath::Type deathType);

    float yVelocity() const { return _yVelocity; }  ///< units per second, up
    float gravity() const { return _gravity; }      ///< units per second squared, signed
    std::int32_t inPlayerPlatformCount() const { return _inPlayerPlatformCount; }
    bool isFallDeath() const { return _isFallDeath; }

protected:
    void FixedUpdate() override;

private:
    void TakeOff(engine::BoxCollider& afterLeaveVolume);

    float _yVelocity = 0.0f;
    float _gravity = 0.0f;  // 0 until the first take-off: the runner does not fall before it
    std::int32_t _inPlayerPlatformCount = 0;
    bool _isFallDeath = false;
};

}  // namespace rr
