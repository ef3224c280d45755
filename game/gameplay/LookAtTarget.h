#pragma once
// LookAtTarget: turns its object every physics step so that its forward axis points at `target`.
// Without a target the object keeps its rotation.

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace rr {

class LookAtTarget final : public engine::Component {
    RR_COMPONENT(LookAtTarget)
public:
    engine::Transform* target = nullptr;  ///< scene data; may stay empty

protected:
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace rr
