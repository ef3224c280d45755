#pragma once
// rr-tool content: encrypting and decrypting content files, and the notes they hold.

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddContentCommands(CLI::App& app, std::function<void()>& command, Streams streams);

}  // namespace rr::tool
