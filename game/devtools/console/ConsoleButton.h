#pragma once
// ConsoleButton: opens and closes the developer console when the Button on its object (the
// developer aids' Console button) is tapped. Bound at wake, so a copied screen's button works too.
// Does not: make the button, or show whether the console is open.

#include "engine/core/Component.h"

namespace rr {

class ConsoleButton final : public engine::Component {
    RR_COMPONENT(ConsoleButton)

protected:
    void Awake() override;
};

}  // namespace rr
