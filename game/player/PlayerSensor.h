#pragma once
// PlayerSensor: the runner's only source of contact information. Every trigger volume the runner's
// collider touches is classified by its physics layer into a TriggerType and announced as entered,
// staying in or left. It keeps count of the platform volumes (approach and in-platform) the runner
// is inside, and disables each touched volume that should report only once (notes, walls, markers).
// Does not: react to any contact itself; the runner's other components and the track listen.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/player/IPlayerSensor.h"
#include "game/player/PlayerDeath.h"
#include "game/player/TriggerType.h"

#include <cstdint>

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

namespace rr {

class PlayerSensor final : public engine::Component, public IPlayerSensor {
    RR_COMPONENT(PlayerSensor)
public:
    using TriggerType = rr::TriggerType;

    PlayerSensor();
    PlayerSensor(const PlayerSensor& other);  // the layers and nothing of a run: count 0, no collider yet

    /// Raised on entering a volume, before the platform count changes. Listeners run in the order
    /// they were added.
    engine::Event<TriggerType, engine::BoxCollider&> OnPlayerEnterTrigger;
    /// Raised once per physics step while the runner stays in a volume.
    engine::Event<TriggerType, engine::BoxCollider&> OnPlayerStayInTrigger;
    /// Raised on leaving a volume, before the volume is disabled or the count changes.
    engine::Event<TriggerType, engine::BoxCollider&> OnPlayerLeaveTrigger;

    /// The runner's own collider; looked up on the runner when the sensor wakes.
    engine::BoxCollider* playerCollider = nullptr;

    /// The kind of volume on `layer`: the first of the ten trigger layers it matches, else Undefined.
    TriggerType GetTriggerTypeFromLayer(int layer) const;
    bool IsPlayerInThePlatform_Logically() const override { return _inPlatformCount > 0; }
    /// Listener of the death event: the runner touches nothing any more. The type is not used.
    void DisablePlayerCollider(PlayerDeath::Type deathType);

    std::int32_t inPlatformCount() const { return _inPlatformCount; }

    /// The runner's body as the template set-up makes it: a kinematic rigid body without gravity
    /// (mass 1, drag 1, angular drag 1, no interpolation, discrete) and a trigger box 0.6 wide, 2 high
    /// and 1 deep standing on the runner's feet. Adds what `runner` lacks; what it has is kept as is.
    static void SetUpRunnerBody(engine::GameObject& runner);

protected:
    void Awake() override;
    void OnTriggerEnter(engine::BoxCollider& other) override;
    void OnTriggerStay(engine::BoxCollider& other) override;
    void OnTriggerExit(engine::BoxCollider& other) override;

private:
    void LeavePlatformVolume(engine::BoxCollider& volume);

    std::int32_t _layerBeforeWallTrigger;
    std::int32_t _layerBeforeEnterMusicNoteTrigger;
    std::int32_t _layerMusicNoteTrigger;
    std::int32_t _layerBeforeEnterPlatformTrigger;
    std::int32_t _layerInPlatformTrigger;
    std::int32_t _layerAfterLeavePlatformTrigger;
    std::int32_t _layerDeathTrigger;
    std::int32_t _layerWinTrigger;
    std::int32_t _layerStopTrigger;
    std::int32_t _layerBeginTrigger;
    std::int32_t _inPlatformCount = 0;
};

}  // namespace rr
