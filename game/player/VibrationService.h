#pragma once
// VibrationService: the haptic feedback asked for on every note hit. There is no vibration device
// here, so a request is only counted (what a real device would be told is kept for inspection).
// One per run, reached through SingletonMono.

#include "game/core/SingletonMono.h"

namespace rr {

class VibrationService : public SingletonMono<VibrationService> {
    RR_COMPONENT(VibrationService)
public:
    /// Asks for a vibration of `duration` seconds (0: the device's short default). Has no effect.
    void Vibrate(float duration = 0.0f);

    int requestCount() const { return _requestCount; }
    float lastDuration() const { return _lastDuration; }

private:
    int _requestCount = 0;
    float _lastDuration = 0.0f;
};

}  // namespace rr
