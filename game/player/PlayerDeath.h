#pragma once
// PlayerDeath: decides when the runner dies and how: a wall or death volume kills at once; outside
// every platform volume once the flight time granted at take-off has run out, the runner has fallen
// (left, right, or short of the next platform). Raises OnPlayerDeath at most once: a wall death
// also ends the fall test.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/player/TriggerType.h"

#include <cstdint>

namespace engine {
class BoxCollider;
}

namespace rr {

class IPlayerSensor;
struct MapSetting;

class PlayerDeath final : public engine::Component {
    RR_COMPONENT(PlayerDeath)
public:
    enum class Type : std::int32_t { Left = 0, Right = 1, InAir = 2, Wall = 3 };

    /// Listeners run in the order they were added.
    engine::Event<Type> OnPlayerDeath;
    IPlayerSensor* iPlayerSensor = nullptr;   ///< given by PlayerEntity
    const MapSetting* mapSetting = nullptr;   ///< injected by the composer

    void OnPlayerEnterTrigger(TriggerType triggerType, engine::BoxCollider& other);
    void OnPlayerLeaveTrigger(TriggerType triggerType, engine::BoxCollider& other);

    bool isDeath() const { return _isDeath; }
    float remainInvincibleTime() const { return _remainInvincibleTime; }

protected:
    void FixedUpdate() override;

private:
    float _remainInvincibleTime = 1.0f;
    bool _isDeath = false;
    bool _isInTheAir = false;
    float _xDistanceWhenLeavePlatform = 0.0f;
};

/// "Left", "Right", "InAir", "Wall".
const char* ToString(PlayerDeath::Type type);

}  // namespace rr
