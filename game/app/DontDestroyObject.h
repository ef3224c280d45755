#pragma once
// DontDestroyObject: keeps its (root) object alive across scene switches from the moment it wakes.

#include "engine/core/Component.h"

namespace rr {

class DontDestroyObject final : public engine::Component {
    RR_COMPONENT(DontDestroyObject)

protected:
    void Awake() override;
};

}  // namespace rr
