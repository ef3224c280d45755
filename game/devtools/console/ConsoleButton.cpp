/*
 * Binds the Button's click to DeveloperConsole::Toggle at wake; an object without a Button is left
 * alone.
 */
#include "game/devtools/console/ConsoleButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/devtools/console/DeveloperConsole.h"

namespace rr {

void ConsoleButton::Awake() {
    if (auto* button = gameObject().GetComponent<engine::Button>()) button->onClick.Bind([] { DeveloperConsole::Toggle(); });
}

}  // namespace rr
