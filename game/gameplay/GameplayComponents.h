#pragma once
// The track's components as object templates name them, with the fields each declares (its Fields):
//   FlatMapPlatform      thePlatform, beforeEnterTrigger, afterLeaveTrigger, debugTime (object paths)
//   RoundedMapPlatform   thePlatform, headControlPoint, leftControlPoint, rightControlPoint, tfVFX,
//                        surfaceBody, beforeEnterTrigger, afterLeaveTrigger (objects), platformTrigger
//                        (a BoxCollider's object), vfxTemplate (a VFXPlatformShockwave's object)
//   TwistedMapPlatform   splineTraveller, splinePath, splineShape, meshGenerator, platformTrigger
//                        (objects with those components), beforeEnterTrigger, afterLeaveTrigger,
//                        platformSpawnDelta (number)
//   MusicNote            visualWall, visualNote (objects), beforeWallTrigger, noteTrigger,
//                        beforeNoteTrigger (BoxCollider objects), debugTime (a DebugLabel's object)
//   MapDecorator         groundMeshRenderer (a MeshRenderer's object)
//   VFXPlatformShockwave spriteStrongWave, spriteWeakWave (SpriteRenderer objects)
//   GemObject            rotateAxis (3 numbers), rotateSpeed
//   DebugLabel           text
//   ParticleWrapper      particle (a ParticleSystem's object)
//   BouncingMove, SimpleReusableObject: no fields
// and the level's parts the gameplay scene puts together: GameplayComposer, MapGenerator,
// MusicSystem, PubSubManager, CameraFollow, LookAtTarget, NoFogCamera (their references by path).
// Object paths are relative to the template's root (see engine::ComponentFields::ReadReference).

namespace engine {
class ComponentRegistry;
}

namespace rr {

void RegisterGameplayComponents(engine::ComponentRegistry& registry);

}  // namespace rr
