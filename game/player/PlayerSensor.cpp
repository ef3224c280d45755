/*
 * Turns the engine's trigger callbacks into typed events. Each callback maps the touched object's
 * layer to a TriggerType and announces it; enter and exit then update the count of platform
 * volumes the runner is in and decide whether the touched volume stays enabled. Entering a
 * platform volume adds one to the count and leaving it takes one off. Other volumes are disabled
 * as soon as they have been announced on entry.
 */
#include "game/player/PlayerSensor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/map/IMapPlatform.h"

namespace rr {
namespace {

// OnTriggerEnter counts these kinds up and OnTriggerExit counts them down in a branch for each, so
// a kind added here needs its own branch there or the count never returns to zero.
bool IsPlatformVolume(TriggerType type) {
    return type == TriggerType::BeforeEnterPlatformTrigger || type == TriggerType::PlatformTrigger;
}

}  // namespace

// The names are resolved once, so the layer table must be filled before a sensor is constructed. A
// name the table lacks gives a negative number, which matches no volume.
PlayerSensor::PlayerSensor()
    : _layerBeforeWallTrigger(engine::Layers::NameToLayer("BeforeWallTrigger")),
      _layerBeforeEnterMusicNoteTrigger(engine::Layers::NameToLayer("BeforeEnterMusicNoteTrigger")),
      _layerMusicNoteTrigger(engine::Layers::NameToLayer("MusicNoteTrigger")),
      _layerBeforeEnterPlatformTrigger(engine::Layers::NameToLayer("BeforeEnterPlatformTrigger")),
      _layerInPlatformTrigger(engine::Layers::NameToLayer("InPlatformTrigger")),
      _layerAfterLeavePlatformTrigger(engine::Layers::NameToLayer("AfterLeavePlatformTrigger")),
      _layerDeathTrigger(engine::Layers::NameToLayer("DeathTrigger")),
      _layerWinTrigger(engine::Layers::NameToLayer("WinTrigger")),
      _layerStopTrigger(engine::Layers::NameToLayer("StopTrigger")),
      _layerBeginTrigger(engine::Layers::NameToLayer("BeginTrigger")) {}

// The events are left out as well, so a copy starts without listeners. A layer field added to the
// class must also be added to this list, or it stays uninitialised in copies.
PlayerSensor::PlayerSensor(const PlayerSensor& other)
    : Component(other),
      _layerBeforeWallTrigger(other._layerBeforeWallTrigger),
      _layerBeforeEnterMusicNoteTrigger(other._layerBeforeEnterMusicNoteTrigger),
      _layerMusicNoteTrigger(other._layerMusicNoteTrigger),
      _layerBeforeEnterPlatformTrigger(other._layerBeforeEnterPlatformTrigger),
      _layerInPlatformTrigger(other._layerInPlatformTrigger),
      _layerAfterLeavePlatformTrigger(other._layerAfterLeavePlatformTrigger),
      _layerDeathTrigger(other._layerDeathTrigger),
      _layerWinTrigger(other._layerWinTrigger),
      _layerStopTrigger(other._layerStopTrigger),
      _layerBeginTrigger(other._layerBeginTrigger) {}

void PlayerSensor::Awake() {
    playerCollider = gameObject().GetComponent<engine::BoxCollider>();
    if (!playerCollider) engine::Log::Error("PlayerSensor: the runner has no collider, so it touches nothing");
}

PlayerSensor::TriggerType PlayerSensor::GetTriggerTypeFromLayer(int layer) const {
    // In the order of the kinds, so that the first match wins should two names share a layer.
    const std::int32_t layers[] = {_layerBeforeWallTrigger,          _layerBeforeEnterMusicNoteTrigger,
                                   _layerMusicNoteTrigger,           _layerBeforeEnterPlatformTrigger,
                                   _layerInPlatformTrigger,          _layerAfterLeavePlatformTrigger,
                                   _layerDeathTrigger,               _layerWinTrigger,
                                   _layerStopTrigger,                _layerBeginTrigger};
    // The array position becomes the enum value, so the array must keep the order of TriggerType:
    // a volume on the "InPlatformTrigger" layer matches at i = 4, which is PlatformTrigger. The
    // test for >= 0 skips names that were not found.
    for (int i = 0; i < 10; ++i)
        if (layers[i] >= 0 && layers[i] == layer) return static_cast<TriggerType>(i);
    return TriggerType::Undefined;
}

void PlayerSensor::DisablePlayerCollider(PlayerDeath::Type) {
    if (playerCollider) playerCollider->setEnabled(false);
}

void PlayerSensor::OnTriggerEnter(engine::BoxCollider& other) {
    const TriggerType type = GetTriggerTypeFromLayer(other.gameObject().layer());
    OnPlayerEnterTrigger.Invoke(type, other);
    // The else branch takes every other kind, Undefined included, so a touched volume on an
    // unlisted layer is disabled too.
    if (IsPlatformVolume(type))
        ++_inPlatformCount;
    else
        other.setEnabled(false);  // a note is hit once, a wall kills once, a marker fires once
}

void PlayerSensor::OnTriggerStay(engine::BoxCollider& other) {
    OnPlayerStayInTrigger.Invoke(GetTriggerTypeFromLayer(other.gameObject().layer()), other);
}

void PlayerSensor::OnTriggerExit(engine::BoxCollider& other) {
    const TriggerType type = GetTriggerTypeFromLayer(other.gameObject().layer());
    OnPlayerLeaveTrigger.Invoke(type, other);
    // An approach volume closes on its first exit, whichever way the runner leaves; a platform
    // volume has further conditions.
    if (type == TriggerType::BeforeEnterPlatformTrigger) {
        other.setEnabled(false);
        --_inPlatformCount;
    } else if (type == TriggerType::PlatformTrigger) {
        LeavePlatformVolume(other);
    }
}

// Leaving a platform sideways (its end marker not yet passed) or leaving the last platform keeps
// the volume, so that the runner can come back onto it; a platform passed for good is closed.
void PlayerSensor::LeavePlatformVolume(engine::BoxCollider& volume) {
    // Lowered before the early return below, because the runner has left the volume whether or not
    // it stays open.
    --_inPlatformCount;
    const IMapPlatform* platform = volume.gameObject().GetComponentInParent<IMapPlatform>();
    if (!platform || !platform->NextMapPlatform()) return;
    const engine::BoxCollider* endMarker = ZoneCollider(platform->afterLeaveTrigger);
    // OnTriggerEnter disables an end marker when the runner touches it, so a disabled marker
    // stands for an end already passed. Without a marker the volume stays open.
    const bool endMarkerFired = endMarker && !endMarker->enabled();
    if (endMarkerFired) volume.setEnabled(false);
}

void PlayerSensor::SetUpRunnerBody(engine::GameObject& runner) {
    if (!runner.GetComponent<engine::Rigidbody>()) {
        auto& body = runner.AddComponent<engine::Rigidbody>();
        body.mass = 1.0f;
        body.drag = 1.0f;
        body.angularDrag = 1.0f;
        body.useGravity = false;
        // Kinematic leaves the transform to the game code: PlayerForce and PlayerMoveAlongSpline
        // write it directly, and physics forces do not act on it.
        body.isKinematic = true;
        body.interpolation = engine::Interpolation::None;
        body.collisionDetectionMode = engine::CollisionDetection::Discrete;
    }
    if (!runner.GetComponent<engine::BoxCollider>()) {
        auto& box = runner.AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        // The centre sits at half the height, so the box spans y from 0 to 2 above the runner's
        // origin, and x from -0.3 to 0.3.
        box.center = {0.0f, 1.0f, 0.0f};
        box.size = {0.6f, 2.0f, 1.0f};
    }
}

}  // namespace rr
