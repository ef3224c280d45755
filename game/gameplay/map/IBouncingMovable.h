#pragma once
// IBouncingMovable: what a back-and-forth motion needs to know about the thing it moves.

namespace engine {
class Transform;
}

namespace rr {

class IBouncingMovable {
public:
    virtual ~IBouncingMovable() = default;
    /// Units per second.
    virtual float GetMovemementSpeed() const = 0;
    /// Local x limits of the motion.
    virtual void GetXLImits(float& left, float& right) const = 0;
    /// The transform that moves, or null when nothing may move.
    virtual engine::Transform* GetMovingObject() = 0;
};

}  // namespace rr
