/*
 * Passes stop and win contacts on as events and ignores the other kinds; it keeps no state between
 * contacts.
 */
#include "game/player/PlayerWin.h"

#include "engine/core/Log.h"

namespace rr {

void PlayerWin::OnPlayerEnterTrigger(TriggerType triggerType, engine::BoxCollider&) {
    if (triggerType == TriggerType::StopTrigger) {
        engine::Log::Info("Collide Stop Trigger");
        OnStop.Invoke();
    } else if (triggerType == TriggerType::WinTrigger) {
        OnWin.Invoke();
    }
}

}  // namespace rr
