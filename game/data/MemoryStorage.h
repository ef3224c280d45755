#pragma once
// MemoryStorage: the run's in-memory values in two dictionaries. `global` lives for the whole run;
// `scene` is emptied whenever a scene is unloaded (a level's counters). Nothing here is saved.
// One instance per run, reached through SingletonMono and kept across scene switches.

#include "engine/core/Component.h"
#include "game/core/OwnedConnection.h"
#include "game/data/MemoryDictionaryStorage.h"

namespace rr {

class MemoryStorage final : public engine::Component {
    RR_COMPONENT(MemoryStorage)

public:
    MemoryDictionaryStorage global;  ///< never cleared
    MemoryDictionaryStorage scene;   ///< cleared on every scene unload

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    OwnedConnection _sceneUnloaded;
};

}  // namespace rr
