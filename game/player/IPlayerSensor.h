#pragma once
// IPlayerSensor: what the runner's death and dance components ask of its sensor: whether the runner
// is inside any platform volume right now.

namespace rr {

class IPlayerSensor {
public:
    virtual ~IPlayerSensor() = default;
    /// True while the runner is inside at least one platform volume (approach or in-platform).
    virtual bool IsPlayerInThePlatform_Logically() const = 0;
};

}  // namespace rr
