/*
 * Counts vibration requests and remembers the duration of the latest one.
 */
#include "game/player/VibrationService.h"

namespace rr {

void VibrationService::Vibrate(float duration) {
    ++_requestCount;
    _lastDuration = duration;
}

}  // namespace rr
