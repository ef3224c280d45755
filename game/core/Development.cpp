/*
 * Checks the switch, then sends the line to the engine log's function for its type.
 */
#include "game/core/Development.h"

#include "engine/core/Log.h"

namespace rr {

void Development::Log(std::string_view message, LogType logType) {
    if (!isActiveLog()) return;
    // A cast value such as 7 matches no case, so it leaves the switch just as Error does.
    switch (logType) {
        case LogType::Assert: return;
        case LogType::Warning: engine::Log::Warning(message); return;
        case LogType::Info: engine::Log::Info(message); return;
        case LogType::Error: break;
    }
    engine::Log::Error(message);  // Error, and any value outside the enumeration
}

}  // namespace rr
