#pragma once
// TwistedMapPlatform: a platform that winds round a spiral; the runner rides the inside of the
// loop. Its length sets the number of turns (twistedCirclesPerZ of its first note per unit); the
// spiral's control points carry the roll the runner takes at each half turn, and a tube mesh is
// swept along it. The root sits at the near end; a twisted platform never moves sideways.

#include "game/gameplay/map/IMapPlatform.h"

#include <glm/vec3.hpp>

namespace engine {
class SplineMeshGenerator;
class SplinePath;
class SplineShape;
class SplineTraveller;
}  // namespace engine

namespace rr {

class TwistedMapPlatform final : public IMapPlatform {
    RR_COMPONENT(TwistedMapPlatform)
public:
    engine::SplineTraveller* splineTraveller = nullptr;  ///< rides the path to find points on it
    engine::SplinePath* splinePath = nullptr;
    engine::SplineShape* splineShape = nullptr;          ///< the tube's cross-section
    float platformSpawnDelta = 2.0f;                     ///< not used
    engine::BoxCollider* platformTrigger = nullptr;
    engine::SplineMeshGenerator* meshGenerator = nullptr;
    glm::vec3 _splineEulerAngles{0.0f};                  ///< the path's turn at creation

    void PlayBeatVFX() override {}
    void SetZPosition(float zPosition) override;
    /// Rebuilds the spiral, its rolls and its mesh for `length`, and sizes the volume.
    void SetLength(float length) override;
    /// The point of the path at the depth of `worldSpacePosition`, and the path's turn there.
    void ComputeSnapTransform(const glm::vec3& worldSpacePosition, const glm::vec3& worldSpaceEulerAngle,
                              glm::vec3& position, glm::vec3& eulerAngle) override;
    void ResetProperties() override;
    float GetPlatformLocalX(float /*atLocalZ*/) const override { return 0.0f; }
    engine::Transform* GetMovingObject() override { return nullptr; }
    /// World depth between the path's first and last control points.
    float GetLength() const;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
};

}  // namespace rr
