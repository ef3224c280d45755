/*
 * Awake subscribes SaveAllPlayerPrefs to the storage's event if a storage exists; OnDestroy
 * disconnects, because the lambda holds a bare this pointer.
 */
#include "game/data/AMonoContainsPlayerPrefsData.h"

#include "game/core/SingletonMono.h"
#include "game/data/PlayerPrefsStorage.h"

namespace rr {

void AMonoContainsPlayerPrefsData::Awake() {
    if (PlayerPrefsStorage* storage = SingletonMono<PlayerPrefsStorage>::Instance())
        _beforeSave = storage->OnBeforeSavePrefs.AddListener([this] { SaveAllPlayerPrefs(); });
}

void AMonoContainsPlayerPrefsData::OnDestroy() { _beforeSave.Disconnect(); }

}  // namespace rr
