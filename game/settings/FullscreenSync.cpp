/*
 * Turns the toggle press and the stored setting into at most one window call per frame.
 */
#include "game/settings/FullscreenSync.h"

#include "engine/core/Log.h"
#include "game/settings/SettingsService.h"

namespace rr {

void FullscreenSync::Frame(bool togglePressed) {
    SettingsService* service = SettingsService::Find();
    bool wanted = applied_.value_or(false);
    if (service) {
        if (togglePressed) service->ToggleFullscreen();
        wanted = service->settings().fullscreen;
    } else if (togglePressed) {
        wanted = !wanted;
    }
    // An empty applied_ equals neither bool, so the first frame always reaches the window.
    if (applied_ == wanted) return;
    // Recorded before the call, so a refusal is not retried every frame.
    applied_ = wanted;
    if (!setWindow_(wanted))
        engine::Log::Warning(wanted ? "The window cannot go full screen" : "The window cannot leave full screen");
}

}  // namespace rr
