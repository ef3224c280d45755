#pragma once
// FlatMapPlatform: a straight platform (level or a slope). The surface object `thePlatform` is
// stretched along z to the platform's length and the root sits at the platform's middle.

#include "game/gameplay/map/IMapPlatform.h"

namespace rr {

class FlatMapPlatform final : public IMapPlatform {
    RR_COMPONENT(FlatMapPlatform)
public:
    engine::Transform* thePlatform = nullptr;  ///< the surface; its z scale is the length
    engine::GameObject* debugTime = nullptr;   ///< a debug label; not used

    void PlayBeatVFX() override;
    void SetZPosition(float zPosition) override;
    void SetLength(float length) override;
    void ComputeSnapTransform(const glm::vec3& worldSpacePosition, const glm::vec3& worldSpaceEulerAngle,
                              glm::vec3& position, glm::vec3& eulerAngle) override;
    /// Also re-enables the surface's own volume.
    void ResetProperties() override;
    float GetPlatformLocalX(float atLocalZ) const override;
    engine::Transform* GetMovingObject() override { return &transform(); }

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace rr
