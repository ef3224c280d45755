// Any bytes given as a replay file either read as frames a screen could have given, or are refused
// with InputFileError; the frames then play back in order and the replay ends.

#include "game/devtools/InputRecording.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool sound) {
    if (!sound) std::abort();
}

bool Near(glm::vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) <= rr::InputReplay::kMaxOffset &&
           std::abs(p.y) <= rr::InputReplay::kMaxOffset;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        rr::InputReplay replay = rr::InputReplay::FromText(text, "replay");
        const std::size_t frames = replay.frameCount();
        for (std::size_t i = 0; i < frames; ++i) {
            Check(!replay.finished());
            engine::RawInput raw;
            replay.Poll(raw);
            Check(raw.fingers.size() <= 10);
            for (std::size_t f = 0; f < raw.fingers.size(); ++f) {
                Check(Near(raw.fingers[f].position));
                for (std::size_t g = 0; g < f; ++g) Check(raw.fingers[g].id != raw.fingers[f].id);
            }
            Check(Near(raw.mousePosition));
            Check(raw.screenSize.x >= 1 && raw.screenSize.y >= 1 && raw.screenSize.x <= rr::InputReplay::kMaxScreenSide &&
                  raw.screenSize.y <= rr::InputReplay::kMaxScreenSide);
        }
        Check(replay.finished());
        // Past the end the last frame holds.
        engine::RawInput held;
        held.mouseHeld = true;
        replay.Poll(held);
        Check(held.mouseHeld);
    } catch (const rr::InputFileError&) {
    }
    return 0;
}
