#pragma once
// PlayerDance: keeps the runner glued to the platforms and in step with the music while it is on
// them, and plays the runner's animations and particle effects for every contact: the approach and
// landing, running along a platform (snapping to its surface, twisted platforms included), rising
// for linked notes, taking off, hitting notes; the idle, run, death and win animations.
// Does not: fly the runner between platforms (PlayerForce) or steer it (PlayerController).
//
// Sections: trigger handling (landing and effects), animation chains.

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/gameplay/IParticleWrapper.h"
#include "game/gameplay/pool/ObjectPool.h"
#include "game/player/PlayerDeath.h"
#include "game/player/TriggerType.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class BoxCollider;
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace rr {

class IMapPlatform;
class IParticleWrapper;
class IPlayerSensor;
struct MapSetting;
struct NoteData;
struct ThemeSetting;

class PlayerDance final : public engine::Component {
    RR_COMPONENT(PlayerDance)
public:
    enum class PlatformState : std::int32_t { InTheAir = 0, BeforePlatform = 1, InPlatform = 2 };

    PlayerDance() = default;
    PlayerDance(const PlayerDance& other);  // settings only: pools, routines and counters start afresh

    engine::AnimationPlayer* animationComponent = nullptr;  ///< on the runner; looked up at creation
    engine::Transform* mapGeneratorTransform = nullptr;     ///< the track root; effects travel with it
    engine::Camera* mainCamera = nullptr;                   ///< held, not read
    const MapSetting* mapSetting = nullptr;
    const ThemeSetting* themeSetting = nullptr;
    std::int32_t firstNoteIndex = 0;       ///< note the level (re)starts from, set by the composer
    IPlayerSensor* iPlayerSensor = nullptr;  ///< given by PlayerEntity; held, not read
    /// Raised when the victory animation has played out. Listeners run in the order they were added.
    engine::Event<> OnWinAnimCompleted;

    // ---- trigger handling ----
    void OnPlayerEnterTrigger(TriggerType triggerType, engine::BoxCollider& other);
    void OnPlayerStayInTrigger(TriggerType triggerType, engine::BoxCollider& other);
    void OnPlayerLeaveTrigger(TriggerType triggerType, engine::BoxCollider& other);

    // ---- animation ----
    void PlaySingleAnim(const engine::AnimationClipPtr& clip, float speed, std::function<void()> onCompleted);
    /// `speed` runs beside `clips`; a clip without a speed plays at 1.
    void PlayAnimationChain(std::span<const engine::AnimationClipPtr> clips, std::span<const float> speed,
                            std::function<void(bool)> onCompleted);
    void PlayIdleAnim();
    void PlayRunAnimOfTheFirstNote();
    void PlayLandingAnims(const NoteData& firstNote);
    void OnPlayerDeath(PlayerDeath::Type deathType);
    void PlayWinAnimOnWin();

    PlatformState platformState() const { return _platformState; }
    std::int32_t tweenPlayingCount() const { return _tweenPlayingCount; }
    float remainSmoothDuration = -1.0f;  ///< seconds of landing smoothing still to do

protected:
    void Awake() override;

private:
    void OnEnter_BeforeEnterMuiscNoteTrigger(engine::BoxCollider& other);
    void OnEnter_MusicNoteTrigger(engine::BoxCollider& other);
    void OnEnter_BeforeEnterPlatformTrigger(engine::BoxCollider& other);
    void OnEnter_PlatformTrigger(engine::BoxCollider& other);
    void OnEnter_AfterLeavePlatformTrigger(engine::BoxCollider& other);
    void OnStayIn_PlatformTrigger(engine::BoxCollider& other);
    void OnStayIn_BeforeEnterPlatformTrigger(engine::BoxCollider& other);
    void PlayLandingVFX(IMapPlatform& thePlatform, const glm::vec3& snapAngle);
    engine::Routine ReleaseParticleDelay(ObjectPool<IParticleWrapper>* pool, IParticleWrapper* particleInstance);
    engine::Routine AnimationChainRoutine();
    engine::Routine RaiseWinAnimCompletedAfter(float seconds);
    /// The clip of that name in the animation database, or none.
    engine::AnimationClipPtr Clip(const std::string& name) const;
    /// The snap position and angles of the runner on `platform` from its current pose.
    void Snap(IMapPlatform& platform, glm::vec3& position, glm::vec3& eulerAngle) const;
    /// Makes the particle pools that are not made yet, each filled with as many copies as the
    /// song's notes can have alive at once (copies beyond the pool's limit are parked, not destroyed).
    void MakeParticlePools();
    /// Makes the runner's animation player ready for every clip it can be given (one state each).
    void PrepareAnimations();
    /// A particle effect from `pool` (made from `effect` on first use) at a world pose; nothing
    /// without a template.
    void PlayParticle(std::unique_ptr<ObjectPool<IParticleWrapper>>& pool, const engine::GameObject* effect,
                      const glm::vec3& position, const glm::vec3& eulerAngle);

    std::unique_ptr<ObjectPool<IParticleWrapper>> _noteHitParticlePool;
    std::unique_ptr<ObjectPool<IParticleWrapper>> _landingParticlePool;
    std::unique_ptr<ObjectPool<IParticleWrapper>> _jumpOffParticlePool;
    std::int32_t _tweenPlayingCount = 0;
    PlatformState _platformState = PlatformState::InPlatform;
    engine::WaitForSeconds maxParticleDuration{1.0f};
    std::vector<engine::RoutineId> animationRoutines;
    std::function<void(bool)> _onPlayAnimationChainCompleted;
    std::vector<engine::AnimationClipPtr> _chainClips;  // the running chain's clips and speeds
    std::vector<float> _chainSpeeds;
    // The landing effect is still to play when the smoothing runs out (it did not play on entering
    // the approach volume).
    bool _landingEffectPending = false;
};

}  // namespace rr
