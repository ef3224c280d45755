#pragma once
// IMove: a sideways motion a platform template may carry; the track generator sets it up and starts
// it on the platforms it builds, a platform's reset stops it.

namespace rr {

class IMove {
public:
    virtual ~IMove() = default;
    virtual void Setup() = 0;
    virtual void StartMoving() = 0;
    virtual void StopMoving() = 0;
};

}  // namespace rr
