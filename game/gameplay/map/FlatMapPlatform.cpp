/*
 * Fits a straight platform to a length and a depth by scaling its surface object along z and
 * shifting the root by half that scale. The surface's z scale is where the length is kept, so
 * SetLength must run before SetZPosition. Snapping is left to SlopeSnap, and a reset re-enables
 * the surface's box on top of the base's zones.
 */
#include "game/gameplay/map/FlatMapPlatform.h"

#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/map/SlopeSnap.h"

namespace rr {

void FlatMapPlatform::Fields(engine::FieldVisitor& v) {
    IMapPlatform::Fields(v);
    v.Reference("thePlatform", thePlatform);
    v.Reference("debugTime", debugTime);
}

void FlatMapPlatform::PlayBeatVFX() { engine::Log::Warning("PlayBeatVFX not implemented for FlatMapPlatform"); }

void FlatMapPlatform::SetZPosition(float zPosition) {
    glm::vec3 p = transform().localPosition();
    // The root is the platform's middle: with a z scale of 12, a platform beginning at 30 is put
    // at 36.
    p.z = zPosition + (thePlatform ? thePlatform->localScale().z : 0.0f) / 2.0f;
    transform().setLocalPosition(p);
}

void FlatMapPlatform::SetLength(float length) {
    if (!thePlatform) return;
    glm::vec3 s = thePlatform->localScale();
    s.z = length;
    thePlatform->setLocalScale(s);
}

void FlatMapPlatform::ComputeSnapTransform(const glm::vec3& worldSpacePosition, const glm::vec3& worldSpaceEulerAngle,
                                           glm::vec3& position, glm::vec3& eulerAngle) {
    SlopeSnap(transform(), thePlatform, worldSpacePosition, worldSpaceEulerAngle, position, eulerAngle);
}

void FlatMapPlatform::ResetProperties() {
    IMapPlatform::ResetProperties();
    if (thePlatform)
        if (auto* box = thePlatform->gameObject().GetComponentInChildren<engine::BoxCollider>(true)) box->setEnabled(true);
}

float FlatMapPlatform::GetPlatformLocalX(float /*atLocalZ*/) const { return thePlatform ? thePlatform->localPosition().x : 0.0f; }

}  // namespace rr
