#pragma once
// rr-tool backend: the local back end the game's remote configuration and analytics talk to.
//   backend serve --dir DIR [--host H] [--port N] [--slow S] [--fail-rate R] [--status CODE] [--seed N]
//        serves GET /config and POST /events (docs/backend-protocol.md) until SIGINT or SIGTERM;
//        prints "listening on http://HOST:PORT" once it accepts connections
//   backend events --dir DIR [--follow]
//        prints the stored events in arrival order, one a line; --follow waits for more until SIGINT

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddBackendCommands(CLI::App& app, std::function<void()>& command, Streams streams);

}  // namespace rr::tool
