#include "game/player/PlayerForce.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/gameplay/MapSetting.h"
#include "game/player/PlatformNotes.h"
#include "game/song/NoteData.h"

#include <cmath>

namespace rr {
namespace {

bool IsPlatformVolume(TriggerType type) {
    return type == TriggerType::BeforeEnterPlatformTrigger || type == TriggerType::PlatformTrigger;
}

bool IsSlope(const NoteData* note) {
    return note && (note->platformType == PlatformType::SlopLeft || note->platformType == PlatformType::SlopRight);
}

const MapSetting& SettingOr(const MapSetting* setting) {
    static const MapSetting kDefaults;  // until the composer injects the level's setting
    return setting ? *setting : kDefaults;
}

}  // namespace

void PlayerForce::OnPlayerEnterTrigger(TriggerType triggerType, engine::BoxCollider& other) {
    if (triggerType == TriggerType::AfterLeavePlatformTrigger) {
        TakeOff(other);
    } else if (IsPlatformVolume(triggerType)) {
        _yVelocity = 0.0f;
        ++_inPlayerPlatformCount;
    }
}

void PlayerForce::OnPlayerLeaveTrigger(TriggerType triggerType, engine::BoxCollider&) {
    if (IsPlatformVolume(triggerType)) --_inPlayerPlatformCount;
}

void PlayerForce::OnPlayerDeath(PlayerDeath::Type deathType) {
    if (deathType == PlayerDeath::Type::Wall) return;
    _isFallDeath = true;
    _gravity = SettingOr(mapSetting).kGravityAcceleration;
}

// The arc y + v·t + g·t²/2 (g negative) meets the next platform's height H after the flight time T:
// v = (H − y + |g|·T²/2) / T.
void PlayerForce::TakeOff(engine::BoxCollider& afterLeaveVolume) {
    const IMapPlatform* platform = PlatformOf(afterLeaveVolume);
    if (!platform) return;
    const Jump jump = JumpFrom(*platform);
    if (!jump) return;
    const MapSetting& setting = SettingOr(mapSetting);
    const float targetHeight = jump.to->yPlatform;
    const float height = transform().position().y;
    float flightTime = jump.to->time - jump.from->time + setting.kAllowErrorTime;
    // Notes out of order would give no time or a negative one: aim to arrive within one step instead
    // of dividing by zero.
    if (!(flightTime > 0.0f)) flightTime = engine::Time::fixedDeltaTime();
    const bool slopeToSlope = IsSlope(FirstNoteOf(*platform)) && IsSlope(jump.to);
    _gravity = slopeToSlope ? setting.kBiasedGravityAcceleration : setting.kGravityAcceleration;
    _yVelocity = (targetHeight - height + 0.5f * std::fabs(_gravity) * flightTime * flightTime) / flightTime;
}

void PlayerForce::FixedUpdate() {
    if (_inPlayerPlatformCount > 0 && !_isFallDeath) return;  // on a platform the dance sets the height
    const float step = engine::Time::deltaTime();
    _yVelocity += _gravity * step;
    transform().Translate({0.0f, _yVelocity * step, 0.0f}, engine::Space::Self);
}

}  // namespace rr
