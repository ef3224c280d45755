#pragma once
// rr-tool content: encrypting and decrypting content files, and the notes they hold.

#include "tools/Tool.h"

#include <functional>
#include <string>

namespace rr::tool {

/// FILE, --difficulty and --plain: how every command that reads a content file names it.
void AddContentFileOptions(CLI::App& sub, std::string& file, std::string& difficulty, bool& plain);

void AddContentCommands(CLI::App& app, std::function<void()>& command, Streams streams);

}  // namespace rr::tool
