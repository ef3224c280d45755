#pragma once
// RoundedMapPlatform: a platform with a rounded outline given by three shape points (the head at
// the far end, the left and right edges) and a shockwave on the beat. Its root sits at the near end.
// `surfaceBody` (may be absent) is the visible slab, stretched with the head point.

#include "game/gameplay/map/IMapPlatform.h"
#include "game/gameplay/map/VFXPlatformShockwave.h"
#include "game/gameplay/pool/IPool.h"

#include <memory>

namespace rr {

class RoundedMapPlatform final : public IMapPlatform {
    RR_COMPONENT(RoundedMapPlatform)
public:
    engine::Transform* thePlatform = nullptr;
    engine::Transform* headControlPoint = nullptr;
    engine::Transform* leftControlPoint = nullptr;
    engine::Transform* rightControlPoint = nullptr;
    engine::Transform* tfVFX = nullptr;  ///< where the shockwave appears and how it is turned
    engine::BoxCollider* platformTrigger = nullptr;
    VFXPlatformShockwave* vfxTemplate = nullptr;
    engine::Transform* surfaceBody = nullptr;
    std::unique_ptr<IPool<VFXPlatformShockwave>> _poolVFX;
    /// Shockwaves each copy makes when it wakes: the most that play on one platform at once.
    static constexpr int kWavesMadeInAdvance = 2;

    /// A shockwave over the surface, back in its pool when it has played.
    void PlayBeatVFX() override;
    void SetZPosition(float zPosition) override;
    void SetLength(float length) override;
    void ComputeSnapTransform(const glm::vec3& worldSpacePosition, const glm::vec3& worldSpaceEulerAngle,
                              glm::vec3& position, glm::vec3& eulerAngle) override;
    void ResetProperties() override;
    float GetPlatformLocalX(float atLocalZ) const override;
    engine::Transform* GetMovingObject() override { return &transform(); }

    void Fields(engine::FieldVisitor& v) override;

    RoundedMapPlatform() = default;
    /// A copy makes its own shockwave pool when it wakes.
    RoundedMapPlatform(const RoundedMapPlatform& other);

protected:
    void Awake() override;
};

}  // namespace rr
