#include "game/devtools/console/ConsoleOpener.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/devtools/console/DeveloperConsole.h"

namespace rr {

void ConsoleOpener::Update() {
    if (engine::Engine::current().input().GetKeyDown(engine::Key::Backquote)) DeveloperConsole::Toggle();
}

}  // namespace rr
