/*
 * Turns a requested gem count into pooled gems flown by one tween sequence. Split stores the count
 * and prepares the camera, the destination and the pool; the next Update finds the count above
 * zero and Burst drains it in a single call. Each gem gets its own random distance and times,
 * inserted at absolute times so that the flights overlap. The sequence's last callback gives the
 * gems back and reports the end, while single arrivals are reported by the trigger volume,
 * independently of the timeline.
 */
#include "game/ui/gems/VFXGemSplitter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/tween/EaseField.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/MathUtils.h"
#include "game/core/OpUtils.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>

#include <algorithm>

namespace rr {
namespace {

// Walks the whole tree because a layer is set per object: setting the root alone would leave the
// gem's child objects on their old layer.
void SetLayerOfTree(engine::GameObject& object, int layer) {
    object.setLayer(layer);
    for (engine::Transform* child : object.transform().children()) SetLayerOfTree(child->gameObject(), layer);
}

// value × (1 + (2·r − 1) × ratio): value varied by up to ±ratio of itself.
float Vary(float value, float ratio, float r) { return value * (1.0f + (2.0f * r - 1.0f) * ratio); }

}  // namespace

// Written out by hand because the pool sits in a unique_ptr, which can't be copied. The pool, the
// pending count, the gems in flight and the two events are left out, so a copy starts idle and
// without listeners. A new scene field must be added here too, or copies fall back to its default
// value.
VFXGemSplitter::VFXGemSplitter(const VFXGemSplitter& other)
    : SingletonMono<VFXGemSplitter>(other),
      gemTemplate(other.gemTemplate),
      spliterPosition(other.spliterPosition),
      gemPool(other.gemPool),
      theCamera(other.theCamera),
      gemsDestination(other.gemsDestination),
      mockingRectTransform(other.mockingRectTransform),
      clipGemArrived(other.clipGemArrived),
      clipGemExplode(other.clipGemExplode),
      destination(other.destination),
      toTargetSmoothFunction(other.toTargetSmoothFunction),
      toDestinationSmoothFunction(other.toDestinationSmoothFunction),
      gemExplodeRadius(other.gemExplodeRadius),
      gemExplodeRadiusVariationRatio(other.gemExplodeRadiusVariationRatio),
      gemExplodeDuration(other.gemExplodeDuration),
      gemExplodeDurationVariationRatio(other.gemExplodeDurationVariationRatio),
      gemDelayBeforeReturn(other.gemDelayBeforeReturn),
      gemDelayVariation(other.gemDelayVariation),
      gemReturnDuration(other.gemReturnDuration),
      gemReturnDurationVariationRatio(other.gemReturnDurationVariationRatio),
      gemRotateSpeed(other.gemRotateSpeed),
      maxGemScale(other.maxGemScale),
      minGemScale(other.minGemScale),
      _audioGemSFX(other._audioGemSFX) {}

void VFXGemSplitter::Awake() {
    // Looks the source up on this very object, replacing the pointer that the copy constructor
    // carried over.
    _audioGemSFX = gameObject().GetComponent<engine::AudioSource>();
    if (gemTemplate) EnsurePool();
}

// Returns a pool even when there is no template; such a pool has no original and is replaced by
// the first call that finds a template. While the pool has its original it is kept, so giving
// another gemTemplate later doesn't change the gems.
DefaultObjectPool<GemObject>& VFXGemSplitter::EnsurePool() {
    // Made at creation when the template is there already, else by the first burst (a builder
    // gives the template after adding the splitter).
    if (!_gemPool || (!_gemPool->Orig() && gemTemplate))
        _gemPool = std::make_unique<DefaultObjectPool<GemObject>>(gemTemplate.get(), kPoolMadeSize);
    return *_gemPool;
}

void VFXGemSplitter::SetDestination(glm::vec2 des2D) {
    engine::Log::Info(fmt::format("SetDestination ({}, {})", des2D.x, des2D.y));
    // Stored before the early returns below, so it holds the point asked for even when there is no
    // camera or the ray misses.
    destination = des2D;
    if (!theCamera) return;
    const glm::vec3 origin = theCamera->transform().position();
    // The ray starts at the camera and is aimed at the world point under des2D at depth 1.
    const glm::vec3 through = theCamera->ScreenToWorldPoint({des2D.x, des2D.y, 1.0f});
    engine::RaycastHit hit;
    if (!gameObject().engine().physics().Raycast(origin, through - origin, hit, kRayLength,
                                                 engine::Layers::GetMask({"UI"})))
        return;
    engine::Log::Info("Raycast collide " + hit.collider->gameObject().name());
    if (gemsDestination) gemsDestination->transform().setPosition(hit.point);
}

void VFXGemSplitter::Split(std::int32_t nbGems) {
    if (theCamera) theCamera->setEnabled(true);
    // When set, this position replaces a destination the caller passed to SetDestination just
    // before, as AccountGemPresenter does.
    if (mockingRectTransform) {
        const glm::vec2 local = mockingRectTransform->anchoredPosition;
        engine::Log::Info(fmt::format("Set Gem Destination to ({}, {})", local.x, local.y));
        SetDestination(local);
    }
    // Replaces a count still waiting instead of adding to it: Split(3) and then Split(5) before
    // the next Update gives 5 gems. This suits callers that pass the whole difference each time.
    _nbGemsRemain = nbGems;
    DefaultObjectPool<GemObject>& pool = EnsurePool();
    // The limit is raised but not lowered here: from 20, a request for 25 lifts it to 25, and one
    // for 5 leaves it at 20.
    if (pool.getMaxPoolSize() < nbGems) pool.setMaxPoolSize(nbGems);
}

void VFXGemSplitter::Update() {
    // Burst brings the count down to zero, so a request runs once.
    if (_nbGemsRemain > 0) Burst();
}

void VFXGemSplitter::Burst() {
    const glm::vec3 start = spliterPosition ? spliterPosition->transform().position() : transform().position();
    const glm::vec3 back = gemsDestination ? gemsDestination->transform().position() : transform().position();
    engine::Sequence timeline = engine::tween::NewSequence();
    // This burst's own gems, copied into the end callback. _liveGems mixes the gems of overlapping
    // bursts, so it can't tell which ones to release.
    std::vector<engine::Ref<GemObject>> burst;
    while (_nbGemsRemain > 0) {
        // Counted down before the pool is asked, so the loop ends even when no gem comes back.
        --_nbGemsRemain;
        GemObject* gem = EnsurePool().attainReusable();
        if (!gem) continue;  // no template: nothing flies, the burst still ends
        const float r0 = OpUtils::RandFloat();
        const float r1 = OpUtils::RandFloat();
        const float r2 = OpUtils::RandFloat();
        const float r3 = OpUtils::RandFloat();
        const float r4 = OpUtils::RandFloat();
        engine::Transform& t = gem->transform();
        if (gemPool) {
            // Parented before the position is set, so the gem begins at the start point wherever
            // the pool object stands.
            t.SetParent(&gemPool->transform(), false);
            SetLayerOfTree(gem->gameObject(), gemPool->layer());
        }
        t.setPosition(start);
        // A reused gem still has the small scale its last flight ended with; from zero it grows
        // out of the start point again.
        t.setLocalScale(glm::vec3(0.0f));
        t.Rotate(glm::vec3(360.0f) * OpUtils::GetRandomVector(), engine::Space::Self);
        gem->rotateAxis = OpUtils::GetRandomVector();
        gem->rotateSpeed = gemRotateSpeed;

        // The base distance is twice gemExplodeRadius, but the variation is a share of the single
        // radius. With 1.0 and 0.2 the result runs from 1.8 (r0 = 0) to 2.2 (r0 = 1).
        const float radius = 2.0f * gemExplodeRadius + (2.0f * r0 - 1.0f) * gemExplodeRadius * gemExplodeRadiusVariationRatio;
        const glm::vec3 target = start + MathUtils::GetRandomPointOnSphere(radius);
        // With the defaults the flight out takes 0.32 to 0.48 s, the flight back the same, and the
        // wait between them 0.24 to 0.36 s.
        const float d1 = Vary(gemExplodeDuration, gemExplodeDurationVariationRatio, r1);
        const float d2 = Vary(gemReturnDuration, gemReturnDurationVariationRatio, r2);
        const float wait = Vary(gemDelayBeforeReturn, gemDelayVariation, r3);
        // A small random start, 0 to 0.08 s with the defaults, keeps the gems from leaving in
        // step.
        const float t0 = r4 * gemExplodeDuration * gemExplodeDurationVariationRatio;

        timeline.Insert(t0, engine::tween::Move(t, target, d1).SetEase(toTargetSmoothFunction));
        timeline.Insert(t0, engine::tween::Scale(t, maxGemScale, d1).SetEase(toTargetSmoothFunction));
        // The return begins when the flight out and the wait are over. With each random value at
        // 0.5, a gem leaves at 0.04 s, turns back at 0.74 s and is home at 1.14 s.
        timeline.Insert(t0 + d1 + wait, engine::tween::Move(t, back, d2).SetEase(toDestinationSmoothFunction));
        timeline.Insert(t0 + d1 + wait, engine::tween::Scale(t, minGemScale, d2).SetEase(toDestinationSmoothFunction));
        burst.emplace_back(gem);
        _liveGems.emplace_back(gem);
    }
    // Appended after the latest inserted tween, so the slowest gem sets the end. With no gems the
    // sequence is just this pause, and the callback still runs.
    timeline.AppendInterval(kEndPause);
    engine::Ref<VFXGemSplitter> self(this);
    timeline.AppendCallback([self, burst] {
        if (!self) return;
        for (const engine::Ref<GemObject>& gem : burst) {
            std::erase(self->_liveGems, gem);
            // A gem destroyed during its flight reads as null here and is not given back.
            if (gem && self->_gemPool) self->_gemPool->releaseReusable(gem.get());
        }
        self->OnAllGemsReturned.Invoke();
        if (self->theCamera) self->theCamera->setEnabled(false);
    });
    timeline.SetTarget(*this).SetLink(gameObject());
    Play(clipGemExplode);
}

void VFXGemSplitter::OnTriggerEnter(engine::BoxCollider&) {
    Play(clipGemArrived);
    OnOneGemReturned.Invoke();
}

void VFXGemSplitter::Play(const std::shared_ptr<const engine::AudioClip>& clip) {
    // Sounds are optional: the burst works silently without them.
    if (!_audioGemSFX || !clip) return;
    // Both sounds share one source, so the clip has to be set before each Play.
    _audioGemSFX->setClip(clip);
    _audioGemSFX->Play();
}

void VFXGemSplitter::Fields(engine::FieldVisitor& v) {
    v.Reference("gemTemplate", gemTemplate);
    v.Reference("spliterPosition", spliterPosition);
    v.Reference("gemPool", gemPool);
    v.Reference("theCamera", theCamera);
    v.Reference("gemsDestination", gemsDestination);
    v.Reference("mockingRectTransform", mockingRectTransform);
    engine::EaseField(v, "toTargetSmoothFunction", toTargetSmoothFunction);
    engine::EaseField(v, "toDestinationSmoothFunction", toDestinationSmoothFunction);
    v.Range("gemExplodeRadius", gemExplodeRadius, 0.0f, 1000.0f);
    // Ratios between 0 and 1 keep the factor in Vary between 0 and 2, so a varied duration or wait
    // can't become negative.
    v.Range("gemExplodeRadiusVariationRatio", gemExplodeRadiusVariationRatio, 0.0f, 1.0f);
    v.Range("gemExplodeDuration", gemExplodeDuration, 0.0f, 60.0f);
    v.Range("gemExplodeDurationVariationRatio", gemExplodeDurationVariationRatio, 0.0f, 1.0f);
    v.Range("gemDelayBeforeReturn", gemDelayBeforeReturn, 0.0f, 60.0f);
    v.Range("gemDelayVariation", gemDelayVariation, 0.0f, 1.0f);
    v.Range("gemReturnDuration", gemReturnDuration, 0.0f, 60.0f);
    v.Range("gemReturnDurationVariationRatio", gemReturnDurationVariationRatio, 0.0f, 1.0f);
    v.Field("gemRotateSpeed", gemRotateSpeed);
    v.Field("maxGemScale", maxGemScale);
    v.Field("minGemScale", minGemScale);
    v.Internal("audioGemSFX", _audioGemSFX);
}

}  // namespace rr
