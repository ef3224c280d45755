#include "game/player/NoteCatcher.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"

namespace rr {

NoteCatcher::NoteCatcher()
    : _layerMusicNote(engine::Layers::NameToLayer("MusicNoteTrigger")),
      _layerDecorator(engine::Layers::NameToLayer("Decorator")) {}

void NoteCatcher::OnTriggerEnter(engine::BoxCollider& other) {
    if (_layerMusicNote >= 0 && other.gameObject().layer() == _layerMusicNote) OnMusicNoteCatched.Invoke(other);
}

void NoteCatcher::OnTriggerExit(engine::BoxCollider& other) {
    if (_layerDecorator >= 0 && other.gameObject().layer() == _layerDecorator) OnDecoratorLeaveCatcher.Invoke(other);
}

}  // namespace rr
