#include "game/devtools/console/ConsoleOpener.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/devtools/console/DeveloperConsole.h"

#include <algorithm>

namespace rr {

void ConsoleOpener::Update() {
    // Read past the console's claim on the keyboard: the same key closes it.
    const std::vector<engine::Key>& keys = engine::Engine::current().input().keysDown();
    if (std::find(keys.begin(), keys.end(), engine::Key::Backquote) != keys.end()) DeveloperConsole::Toggle();
}

}  // namespace rr
