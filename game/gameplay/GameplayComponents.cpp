#include "game/gameplay/GameplayComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/spline/SplineMeshGenerator.h"
#include "engine/spline/SplinePath.h"
#include "engine/spline/SplineShape.h"
#include "engine/spline/SplineTraveller.h"
#include "game/gameplay/ParticleWrapper.h"
#include "game/gameplay/map/BouncingMove.h"
#include "game/gameplay/map/DebugLabel.h"
#include "game/gameplay/map/FlatMapPlatform.h"
#include "game/gameplay/map/GemObject.h"
#include "game/gameplay/map/MapDecorator.h"
#include "game/gameplay/map/MusicNote.h"
#include "game/gameplay/map/RoundedMapPlatform.h"
#include "game/gameplay/map/TwistedMapPlatform.h"
#include "game/gameplay/map/VFXPlatformShockwave.h"
#include "game/gameplay/pool/SimpleReusableObject.h"

namespace rr {
namespace {

void ReadZones(IMapPlatform& p, engine::ComponentFields& f) {
    f.ReadReference("beforeEnterTrigger", p.beforeEnterTrigger);
    f.ReadReference("afterLeaveTrigger", p.afterLeaveTrigger);
}

}  // namespace

void RegisterGameplayComponents(engine::ComponentRegistry& registry) {
    registry.Register<FlatMapPlatform>([](FlatMapPlatform& p, engine::ComponentFields& f) {
        ReadZones(p, f);
        f.ReadReference("thePlatform", p.thePlatform);
        f.ReadReference("debugTime", p.debugTime);
    });
    registry.Register<RoundedMapPlatform>([](RoundedMapPlatform& p, engine::ComponentFields& f) {
        ReadZones(p, f);
        f.ReadReference("thePlatform", p.thePlatform);
        f.ReadReference("headControlPoint", p.headControlPoint);
        f.ReadReference("leftControlPoint", p.leftControlPoint);
        f.ReadReference("rightControlPoint", p.rightControlPoint);
        f.ReadReference("tfVFX", p.tfVFX);
        f.ReadReference("surfaceBody", p.surfaceBody);
        f.ReadReference("platformTrigger", p.platformTrigger);
        f.ReadReference("vfxTemplate", p.vfxTemplate);
    });
    registry.Register<TwistedMapPlatform>([](TwistedMapPlatform& p, engine::ComponentFields& f) {
        ReadZones(p, f);
        f.ReadReference("splineTraveller", p.splineTraveller);
        f.ReadReference("splinePath", p.splinePath);
        f.ReadReference("splineShape", p.splineShape);
        f.ReadReference("meshGenerator", p.meshGenerator);
        f.ReadReference("platformTrigger", p.platformTrigger);
        f.Read("platformSpawnDelta", p.platformSpawnDelta);
    });
    registry.Register<MusicNote>([](MusicNote& n, engine::ComponentFields& f) {
        f.ReadReference("visualWall", n.visualWall);
        f.ReadReference("beforeWallTrigger", n.beforeWallTrigger);
        f.ReadReference("visualNote", n.visualNote);
        f.ReadReference("noteTrigger", n.noteTrigger);
        f.ReadReference("beforeNoteTrigger", n.beforeNoteTrigger);
        f.ReadReference("debugTime", n.debugTime);
    });
    registry.Register<MapDecorator>([](MapDecorator& d, engine::ComponentFields& f) {
        f.ReadReference("groundMeshRenderer", d.groundMeshRenderer);
    });
    registry.Register<VFXPlatformShockwave>([](VFXPlatformShockwave& v, engine::ComponentFields& f) {
        f.ReadReference("spriteStrongWave", v.spriteStrongWave);
        f.ReadReference("spriteWeakWave", v.spriteWeakWave);
    });
    registry.Register<GemObject>([](GemObject& g, engine::ComponentFields& f) {
        f.Read("rotateAxis", g.rotateAxis);
        f.Read("rotateSpeed", g.rotateSpeed);
    });
    registry.Register<DebugLabel>([](DebugLabel& l, engine::ComponentFields& f) { f.Read("text", l.text); });
    registry.Register<BouncingMove>();
    registry.Register<SimpleReusableObject>();
    registry.Register<ParticleWrapper>([](ParticleWrapper& w, engine::ComponentFields& f) { f.ReadReference("particle", w.particle); });
}

}  // namespace rr
