#include "engine/window/WindowPresence.h"

namespace engine {

void WindowPresence::Went(Aspect aspect) { lost_ = static_cast<std::uint8_t>(lost_ | aspect); }

void WindowPresence::Came(Aspect aspect) {
    // Some systems leave out one of the events of a window coming back: a focused window is shown
    // and restored, a restored one shown, whatever they say; a missed event must not keep the game
    // paused for good.
    const int back = aspect == Focus ? Focus | Shown | Restored : aspect == Restored ? Shown | Restored : aspect;
    lost_ = static_cast<std::uint8_t>(lost_ & ~back);
}

}  // namespace engine
