#pragma once
// SimpleReusableObject: marks a template as poolable when its copies need no reset.

#include "engine/core/Component.h"
#include "game/gameplay/pool/IReusable.h"

namespace rr {

class SimpleReusableObject final : public engine::Component, public IReusable {
    RR_COMPONENT(SimpleReusableObject)
public:
    void ResetProperties() override {}
};

}  // namespace rr
