#pragma once
// ConsoleOpener: opens and closes the developer console with the backquote key. It lives on an
// object of its own that stays active (DeveloperConsole::Build makes it), so the key works while
// the console is closed.
// Does not: read any other key, or type the backquote into the console's line (the console skips it).

#include "engine/core/Component.h"

namespace rr {

class ConsoleOpener final : public engine::Component {
    RR_COMPONENT(ConsoleOpener)

protected:
    void Update() override;
};

}  // namespace rr
