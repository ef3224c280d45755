#include "game/player/PlayerDeath.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/MapSetting.h"
#include "game/player/IPlayerSensor.h"
#include "game/player/PlatformNotes.h"
#include "game/song/NoteData.h"

#include <fmt/format.h>

namespace rr {

const char* ToString(PlayerDeath::Type type) {
    switch (type) {
        case PlayerDeath::Type::Left: return "Left";
        case PlayerDeath::Type::Right: return "Right";
        case PlayerDeath::Type::InAir: return "InAir";
        case PlayerDeath::Type::Wall: return "Wall";
    }
    return "Unknown";
}

void PlayerDeath::OnPlayerEnterTrigger(TriggerType triggerType, engine::BoxCollider& other) {
    switch (triggerType) {
        case TriggerType::BeforeWallTrigger:
        case TriggerType::DeathTrigger:
            // A wall ends the run for good: the fall test below must not raise a second death.
            if (_isDeath) return;
            _isDeath = true;
            OnPlayerDeath.Invoke(Type::Wall);
            break;
        case TriggerType::BeforeEnterPlatformTrigger:
        case TriggerType::PlatformTrigger: _isInTheAir = false; break;
        case TriggerType::AfterLeavePlatformTrigger: {
            const IMapPlatform* platform = PlatformOf(other);
            const Jump jump = platform ? JumpFrom(*platform) : Jump{};
            if (!jump) break;  // the last platform: no flight to time
            static const MapSetting kDefaults;  // until the composer injects the level's setting
            _isInTheAir = true;
            _remainInvincibleTime =
                jump.to->time - jump.from->time + (mapSetting ? mapSetting : &kDefaults)->kAdditionalInvincibleTime;
            break;
        }
        default: break;
    }
}

void PlayerDeath::OnPlayerLeaveTrigger(TriggerType triggerType, engine::BoxCollider& other) {
    if (triggerType != TriggerType::BeforeEnterPlatformTrigger && triggerType != TriggerType::PlatformTrigger) return;
    _xDistanceWhenLeavePlatform = transform().position().x - other.transform().position().x;
}

// Outside every platform volume once the granted time has run out, the runner has fallen: short of
// the next platform after a take-off, else off the side it last left.
void PlayerDeath::FixedUpdate() {
    if (_isDeath) return;
    _remainInvincibleTime -= engine::Time::deltaTime();
    if (_remainInvincibleTime >= 0.0f || !iPlayerSensor || iPlayerSensor->IsPlayerInThePlatform_Logically()) return;
    const Type type = _isInTheAir ? Type::InAir : _xDistanceWhenLeavePlatform > 0.0f ? Type::Right : Type::Left;
    OnPlayerDeath.Invoke(type);
    _isDeath = true;
    engine::Log::Info(fmt::format("Player is Dead {}", ToString(type)));
}

}  // namespace rr
