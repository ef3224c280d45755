/*
 * Picks the input source for a run and, when recording, puts a recorder in front of it, so the
 * caller reads one source either way.
 */
#include "app/GameInput.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/devtools/InputRecording.h"

namespace rr::app {

GameInput MakeGameInput(const Options& options, std::uint32_t seed, std::shared_ptr<engine::InputSource> player) {
    GameInput made;
    made.autopilot = !player || !options.autopilot.empty();
    if (made.autopilot) {
        AutoPilotSettings pilot;
        // value() throws for a mode name that does not parse, so options built in code need a
        // valid one.
        pilot.mode = ParseAutoPilotMode(options.autopilot.empty() ? "perfect" : options.autopilot).value();
        pilot.seed = seed;
        made.mode = pilot.mode;
        made.input = std::make_shared<AutoPilot>(pilot);
    } else {
        made.input = std::move(player);
    }
    if (!options.record.empty()) {
        try {
            made.recorder = std::make_shared<InputRecorder>(made.input, options.record);
        } catch (const InputFileError& e) {
            engine::Log::Error(e.what());
            made.input = nullptr;
            return made;
        }
        // Input and recorder are now the same object; the second pointer is kept for flushing.
        made.input = made.recorder;
    }
    return made;
}

}  // namespace rr::app
