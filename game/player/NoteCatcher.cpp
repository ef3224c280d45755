/*
 * Turns trigger contacts into events by the layer of the other volume: entering matters for notes,
 * leaving for decorations.
 */
#include "game/player/NoteCatcher.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"

namespace rr {

NoteCatcher& NoteCatcher::AddWithVolume(engine::GameObject& object, const glm::vec3& volumeSize) {
    auto& body = object.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& volume = object.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = volumeSize;
    return object.AddComponent<NoteCatcher>();
}

// The layer numbers are looked up once here, so both names must be known before a catcher is
// constructed.
NoteCatcher::NoteCatcher()
    : _layerMusicNote(engine::Layers::NameToLayer("MusicNoteTrigger")),
      _layerDecorator(engine::Layers::NameToLayer("Decorator")) {}

void NoteCatcher::OnTriggerEnter(engine::BoxCollider& other) {
    // A negative number means the layer name was not found; the event then stays silent instead of
    // matching some object by chance.
    if (_layerMusicNote >= 0 && other.gameObject().layer() == _layerMusicNote) OnMusicNoteCatched.Invoke(other);
}

void NoteCatcher::OnTriggerExit(engine::BoxCollider& other) {
    if (_layerDecorator >= 0 && other.gameObject().layer() == _layerDecorator) OnDecoratorLeaveCatcher.Invoke(other);
}

}  // namespace rr
