#pragma once
// WindowPresence: whether the player is with the window: it holds the focus, is shown and is not
// minimised. Each of the three is lost by its own window event; the focus coming back brings all
// three back, a restore the other two (systems differ in which events they send); the window starts
// present (a display without a window manager may never hand out the focus, and must not leave the
// game paused). Plain data: the window feeds it, tests feed it the same way.
// Does not: read events (SdlWindow does) or pause anything (the game reads away()).

#include <cstdint>

namespace engine {

class WindowPresence {
public:
    enum Aspect : std::uint8_t { Focus = 1, Shown = 2, Restored = 4 };

    void Went(Aspect aspect);
    void Came(Aspect aspect);
    /// True while any aspect is lost.
    bool away() const { return lost_ != 0; }

private:
    std::uint8_t lost_ = 0;
};

}  // namespace engine
