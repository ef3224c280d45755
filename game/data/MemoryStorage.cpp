/*
 * Empties the per-scene values at each scene unload while the component lives.
 */
#include "game/data/MemoryStorage.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace rr {

void MemoryStorage::Awake() {
    _sceneUnloaded = gameObject().engine().scenes().sceneUnloaded.AddListener([this](const engine::Scene&) { scene.Clear(); });
}

// The listener captures `this`, so it must not outlive the component.
void MemoryStorage::OnDestroy() { _sceneUnloaded.Disconnect(); }

}  // namespace rr
