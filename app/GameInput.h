#pragma once
// Who plays: the autopilot (headless always; in a window when asked for, or for a screenshot) or the
// window's mouse and touches; optionally recorded to a file.

#include "app/Options.h"
#include "game/devtools/AutoPilot.h"

#include <cstdint>
#include <memory>

namespace engine {
class InputSource;
}

namespace rr {
class InputRecorder;
}

namespace rr::app {

struct GameInput {
    std::shared_ptr<engine::InputSource> input;  ///< null when the recording file cannot be opened (logged)
    std::shared_ptr<InputRecorder> recorder;     ///< set with --record; flush it at the end
    bool autopilot = false;
    AutoPilotMode mode = AutoPilotMode::Perfect;
};

/// The autopilot of --autopilot (perfect when none is named) when `player` is null or an autopilot is
/// asked for; else `player`. Wrapped in a recorder with --record.
GameInput MakeGameInput(const Options& options, std::uint32_t seed, std::shared_ptr<engine::InputSource> player);

}  // namespace rr::app
