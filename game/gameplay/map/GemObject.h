#pragma once
// GemObject: a gem of the reward effect, turning about an axis of its own at a steady rate.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/gameplay/pool/IReusable.h"

#include <glm/vec3.hpp>

namespace rr {

class GemObject final : public engine::Component, public IReusable {
    RR_COMPONENT(GemObject)
public:
    void Fields(engine::FieldVisitor& v) override {
    v.Field("rotateAxis", rotateAxis);
    v.Field("rotateSpeed", rotateSpeed);
    }
    glm::vec3 rotateAxis{0.0f, 1.0f, 0.0f};  ///< in the gem's own space
    float rotateSpeed = 30.0f;               ///< degrees per second

    void ResetProperties() override {}

protected:
    void Update() override;
};

}  // namespace rr
