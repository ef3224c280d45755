/*
 * Shapes a platform whose root is its near end by fitting the head point, the trigger box and the
 * slab to a given length, and plays shockwaves over it. Awake builds the wave pool from the
 * template; PlayBeatVFX takes a wave from it, sizes it by the shape points and has it handed back
 * when it has played. The head point's z holds the length, so SetLength has to come first for a
 * wave to fit the platform.
 */
#include "game/gameplay/map/RoundedMapPlatform.h"

#include "engine/core/Fields.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/data/GameSetting.h"
#include "game/gameplay/map/SlopeSnap.h"
#include "game/gameplay/pool/DefaultObjectPool.h"

#include <cmath>

namespace rr {

// The pool is a unique_ptr and is left out, so a copy has none until its own Awake. A field added
// to the class must be added here too, or copies get its default.
RoundedMapPlatform::RoundedMapPlatform(const RoundedMapPlatform& other)
    : IMapPlatform(other),
      thePlatform(other.thePlatform),
      headControlPoint(other.headControlPoint),
      leftControlPoint(other.leftControlPoint),
      rightControlPoint(other.rightControlPoint),
      tfVFX(other.tfVFX),
      platformTrigger(other.platformTrigger),
      vfxTemplate(other.vfxTemplate),
      surfaceBody(other.surfaceBody) {}

void RoundedMapPlatform::Fields(engine::FieldVisitor& v) {
    IMapPlatform::Fields(v);
    v.Reference("thePlatform", thePlatform);
    v.Reference("headControlPoint", headControlPoint);
    v.Reference("leftControlPoint", leftControlPoint);
    v.Reference("rightControlPoint", rightControlPoint);
    v.Reference("tfVFX", tfVFX);
    v.Reference("platformTrigger", platformTrigger);
    v.Reference("vfxTemplate", vfxTemplate);
    v.Reference("surfaceBody", surfaceBody);
}

void RoundedMapPlatform::Awake() {
    if (!vfxTemplate) return;
    auto pool = std::make_unique<DefaultObjectPool<VFXPlatformShockwave>>(vfxTemplate, 10);
    pool->setParkBeyondLimit(true);
    _poolVFX = std::move(pool);
    vfxTemplate->gameObject().SetActive(false);
    // The waves of one pass over the platform (the landing and the leaving beat) are made now, with
    // the platform, so that playing them later makes nothing.
    VFXPlatformShockwave* waves[kWavesMadeInAdvance] = {};
    // Both waves are taken before either goes back; releasing the first at once would let the pool
    // hand it out again instead of making a second.
    for (VFXPlatformShockwave*& wave : waves) wave = _poolVFX->attainReusable();
    for (VFXPlatformShockwave* wave : waves) _poolVFX->releaseReusable(wave);
}

void RoundedMapPlatform::PlayBeatVFX() {
    if (!_poolVFX || !thePlatform || !headControlPoint) return;
    VFXPlatformShockwave* wave = _poolVFX->attainReusable();
    if (!wave) return;
    engine::Transform& t = wave->transform();
    t.SetParent(thePlatform, false);
    const float head = headControlPoint->localPosition().z;
    const glm::vec3 anchor = tfVFX ? tfVFX->localPosition() : glm::vec3(0.0f);
    // SetLength puts the head's z at the full length, so half of it is the middle of the platform.
    t.setLocalPosition({anchor.x, anchor.y, head / 2.0f});
    if (tfVFX) t.setLocalRotation(tfVFX->localRotation());

    static const GameSetting defaults;  // until the settings are loaded; made once
    const GameSetting* setting = GameSetting::Instance();
    const GameSetting& g = setting ? *setting : defaults;
    const float m = g.miscShockWaveMargin;
    const float width = leftControlPoint && rightControlPoint
                            ? std::fabs(leftControlPoint->localPosition().x - rightControlPoint->localPosition().x)
                            : 0.0f;
    // With width 4, head 12 and margin 0.5 the wave starts at 3.5 by 11.5; a strength of 2 ends it
    // at 7 by 15, and one of 1.5 at 5.25 by 13.25.
    const glm::vec2 start(width - m, head - m);
    const float s = g.miscShockWaveStrongWaveStrength;
    const float w = g.miscShockWaveWeakWaveStrength;
    // Both end sizes grow the two sides by the same amount.
    const glm::vec2 strongEnd(start.x * s, start.y + (start.x * s - start.x));
    const glm::vec2 weakEnd(start.x * w, start.y + (start.x * w - start.x));
    IPool<VFXPlatformShockwave>* pool = _poolVFX.get();
    // The callback keeps raw pointers, so the pool must still exist when the wave ends.
    wave->Play(start, strongEnd, weakEnd, 1.0f, [pool, wave] { pool->releaseReusable(wave); });
}

// The root is the near end, so unlike on the flat platform no half length is added.
void RoundedMapPlatform::SetZPosition(float zPosition) {
    glm::vec3 p = transform().localPosition();
    p.z = zPosition;
    transform().setLocalPosition(p);
}

void RoundedMapPlatform::SetLength(float length) {
    if (headControlPoint) {
        glm::vec3 head = headControlPoint->localPosition();
        head.z = length;
        headControlPoint->setLocalPosition(head);
    }
    // A length of 12 centres the box at 6, so it reaches from 0 to 12 along its object's z.
    SizeAlongZ(platformTrigger, length, length / 2.0f);
    if (surfaceBody) {
        glm::vec3 scale = surfaceBody->localScale();
        scale.z = length;
        surfaceBody->setLocalScale(scale);
        glm::vec3 p = surfaceBody->localPosition();
        p.z = length / 2.0f;
        surfaceBody->setLocalPosition(p);
    }
}

void RoundedMapPlatform::ComputeSnapTransform(const glm::vec3& worldSpacePosition, const glm::vec3& worldSpaceEulerAngle,
                                              glm::vec3& position, glm::vec3& eulerAngle) {
    SlopeSnap(transform(), thePlatform, worldSpacePosition, worldSpaceEulerAngle, position, eulerAngle);
}

void RoundedMapPlatform::ResetProperties() {
    IMapPlatform::ResetProperties();
    if (platformTrigger) platformTrigger->setEnabled(true);
}

float RoundedMapPlatform::GetPlatformLocalX(float /*atLocalZ*/) const {
    return thePlatform ? thePlatform->localPosition().x : 0.0f;
}

}  // namespace rr
