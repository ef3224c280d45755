#include "game/devtools/DeveloperMode.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/data/PlayerPrefsStorage.h"
#include "game/devtools/CheckFPS.h"
#include "game/settings/SettingsService.h"

namespace rr {
namespace {

// The run's preference store, without making one where there is none (a bare test scene).
PlayerPrefsStorage* Storage() { return engine::Engine::current().FindObjectOfType<PlayerPrefsStorage>(true); }

void ShowMeter(bool developer) {
    const bool on = developer || SettingsService::Current().showFrameRate;
    // The meter is made on first use: a player who never asks for it never has one.
    if (on || !CheckFPS::IsNull()) CheckFPS::Instance()->SetRender(on);
}

}  // namespace

bool DeveloperMode::IsOn() {
    if (forThisRun_) return true;
    const PlayerPrefsStorage* storage = Storage();
    return storage && storage->LoadInt(kPreferenceKey, 0) != 0;
}

void DeveloperMode::Set(bool on) {
    if (PlayerPrefsStorage* storage = Storage()) storage->SaveInt(kPreferenceKey, on ? 1 : 0);
    ShowMeter(IsOn());
}

void DeveloperMode::UpdateMeter() { ShowMeter(IsOn()); }

void DeveloperMode::ShowAids(engine::GameObject* aids) {
    const bool on = IsOn();
    if (aids) aids->SetActive(on);
    ShowMeter(on);
}

}  // namespace rr
