#pragma once
// AMonoContainsPlayerPrefsData: the base of scene components that keep persisted data. From its
// creation to its destruction it listens to PlayerPrefsStorage::OnBeforeSavePrefs and writes its
// latest state there (SaveAllPlayerPrefs) just before every flush check.

#include "engine/core/Component.h"
#include "game/core/OwnedConnection.h"

namespace rr {

class AMonoContainsPlayerPrefsData : public engine::Component {
public:
    /// Writes this holder's data through PlayerPrefsStorage.
    virtual void SaveAllPlayerPrefs() = 0;

protected:
    AMonoContainsPlayerPrefsData() = default;
    AMonoContainsPlayerPrefsData(const AMonoContainsPlayerPrefsData&) = default;

    // A derived class that overrides these calls the base version.
    void Awake() override;
    void OnDestroy() override;

private:
    OwnedConnection _beforeSave;
};

}  // namespace rr
