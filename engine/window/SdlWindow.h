#pragma once
// SdlWindow: the game's desktop window, an SDL2 window with an OpenGL 3.3 core-profile context
// current on the thread that opened it. It reads the window's events each frame (close, resize,
// focus) and feeds the mouse, touches, keys and typed text to its SdlInput (SDL's text input is on
// on desktops, so characters arrive composed as the keyboard layout makes them). Multisampling is asked for and dropped
// when no context can be made with it; vsync is on unless turned off.
// Gamepads are opened through SDL's game controller layer as they are plugged in (up to
// SdlInput::kMaxPads) and closed as they are pulled out.
// SDL stays inside the source file. SDL's video subsystem is started and stopped by reference
// count, so the audio device (which starts the audio subsystem) and several windows get along.
// Full screen is the desktop's mode (SetFullscreen); F11 and Alt+Enter are noted for the game to
// toggle it (TakeFullscreenToggle), not acted on here.
// Does not: draw (GlBackend does).

#include "engine/window/WindowPresence.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <utility>

namespace engine {

class SdlInput;

struct SdlWindowSettings {
    std::string title = "Rhythm Runner";
    glm::ivec2 size{540, 960};  ///< window units (pixels on a normal screen, fewer than pixels on high-DPI ones)
    bool resizable = true;
    bool vsync = true;
    int multisamples = 4;  ///< 0: none; when the context cannot be made with them, none
    bool hidden = false;   ///< made but not shown (tests and benchmarks)
};

class SdlWindow {
public:
    /// Opens the window and its GL context. Null when there is no display or no OpenGL 3.3 core
    /// context, with the reason in `error` (the game then runs headless). SDL's offscreen and dummy
    /// video drivers count as no display unless SDL_VIDEODRIVER names them.
    static std::unique_ptr<SdlWindow> Open(const SdlWindowSettings& settings, std::string& error);

    /// Only Open makes windows.
    class Key {
        friend class SdlWindow;
        Key() = default;
    };
    explicit SdlWindow(Key);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Reads every waiting event: close requests, size and focus changes, mouse, touches, keys, pads.
    void PumpEvents();
    /// Shows the frame drawn into the back buffer.
    void SwapBuffers();
    /// Makes the window's GL context current on this thread (cheap when it already is).
    void MakeCurrent();
    /// The window's icon, from four bytes a pixel (red, green, blue, alpha), rows from the top;
    /// false when SDL could not take it.
    bool SetIcon(int width, int height, const unsigned char* rgba);
    /// Vsync on or off; false when the driver refused.
    bool SetVSync(bool on);
    bool vsync() const { return vsync_; }

    /// The user asked to close the window (its close button, or the system's quit).
    bool closeRequested() const { return closeRequested_; }
    /// True while the window is hidden, minimised or out of focus (see WindowPresence).
    bool away() const { return presence_.away(); }
    /// The size in window units, and in pixels (what GL draws into).
    glm::ivec2 windowSize() const { return windowSize_; }
    glm::ivec2 drawableSize() const { return drawableSize_; }
    /// Samples per pixel of the context made (0 when it has no multisampling).
    int multisamples() const { return multisamples_; }
    /// The GL context's version and renderer, e.g. "4.5 (Core Profile) Mesa 22.3.6, llvmpipe (LLVM 15.0.6, 256 bits)
    /// (SDL video: x11)".
    const std::string& glDescription() const { return glDescription_; }

    /// Full screen at the desktop's resolution, or back to the window; false when SDL refused.
    bool SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    /// Whether F11 or Alt+Enter was pressed since the last call (a press each, at most once a call).
    bool TakeFullscreenToggle() { return std::exchange(fullscreenToggle_, false); }

    /// The window's input source; give it to the engine (Engine::SetInputSource).
    const std::shared_ptr<SdlInput>& input() const { return input_; }

private:
    void UpdateSizes();
    void OpenPad(int deviceIndex);

    struct Handles;
    std::unique_ptr<Handles> sdl_;
    std::shared_ptr<SdlInput> input_;
    glm::ivec2 windowSize_{0};
    glm::ivec2 drawableSize_{0};
    int multisamples_ = 0;
    bool vsync_ = false;
    bool closeRequested_ = false;
    WindowPresence presence_;
    bool fullscreen_ = false;
    bool fullscreenToggle_ = false;
    std::string glDescription_;
};

}  // namespace engine
