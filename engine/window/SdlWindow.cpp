/*
 * Opens a window with an OpenGL 3.3 core context through SDL and turns SDL's events into calls on
 * a shared input object. Open takes one step at a time and records what it has acquired in
 * Handles, so an early return lets the destructor undo just that much. PumpEvents then drains the
 * event queue: pointer, key, touch and pad events go to the input, while size, close and presence
 * events change the window's own state. Mouse and finger positions both reach the input in window
 * units, not drawable pixels.
 */
#include "engine/window/SdlWindow.h"

#include "engine/input/SdlInput.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace engine {

// SdlInput keeps its own copies of the ids SDL gives to a mouse made from touches and a touch made
// from the mouse; the build stops if they differ from SDL's.
static_assert(SdlInput::kTouchMouseId == SDL_TOUCH_MOUSEID);
static_assert(SdlInput::kMouseTouchId == static_cast<std::int64_t>(SDL_MOUSE_TOUCHID));

// What the destructor has to give back. False or null means not acquired, and the destructor skips
// it.
struct SdlWindow::Handles {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Uint32 windowId = 0;
    bool mouseCaptured = false;
    bool padsStarted = false;
    // A null slot is free; a pad may sit in any slot, so it is looked up by its joystick instance
    // id.
    std::array<SDL_GameController*, SdlInput::kMaxPads> pads{};
};

namespace {

// Asks SDL for an OpenGL 3.3 core context with a depth buffer and `samples` samples a pixel.
void SetContextAttributes(int samples) {
    // The attributes are global to SDL and stay set between attempts, so each attempt starts from
    // the defaults.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Colour and depth sizes are minimums; the driver may give more.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The two go together: 4 samples ask for 1 multisample buffer, while 0 samples set both to 0
    // and ask for a plain format.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// glGetString may return null, which a std::string cannot be built from.
std::string GlString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "?";
}

// The keys the game reads, by their place on the keyboard (a backquote key opens the console on any
// layout); everything else is typed text or nothing.
std::optional<engine::Key> KeyOf(SDL_Scancode code) {
    using engine::Key;
    switch (code) {
        case SDL_SCANCODE_GRAVE: return Key::Backquote;
        // Both Enter keys come out as Return, so the game cannot tell them apart.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_SPACE: return Key::Space;
        // Scancodes are named after a US keyboard: on a French layout this is the key marked Q.
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_D: return Key::D;
        default: return std::nullopt;
    }
}

std::optional<engine::PadButton> PadButtonOf(Uint8 button) {
    using engine::PadButton;
    // A button not listed here gives an empty result, and PumpEvents then drops the event.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return std::nullopt;
    }
}

// SDL's axes run from -32768 to 32767. The top gives exactly 1, but the bottom would come out just
// under -1 without the max.
float AxisShare(Sint16 value) { return std::max(-1.0f, static_cast<float>(value) / 32767.0f); }

}  // namespace

SdlWindow::SdlWindow(Key) : sdl_(std::make_unique<Handles>()), input_(std::make_shared<SdlInput>()) {}

// Undoes Open in reverse order of dependence: pads close before their subsystem quits, and the
// context goes before its window, which goes before video.
SdlWindow::~SdlWindow() {
    if (sdl_->mouseCaptured) SDL_CaptureMouse(SDL_FALSE);
    for (SDL_GameController* pad : sdl_->pads)
        if (pad) SDL_GameControllerClose(pad);
    if (sdl_->padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (sdl_->context) SDL_GL_DeleteContext(sdl_->context);
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    if (sdl_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlWindowSettings& settings, std::string& error) {
    // Touches are read as touches and the mouse as the mouse: neither is copied into the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The hints are set before video starts and the window exists, so that they hold from the
    // first event.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The first click into a window without the focus is a press like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    // From here on, returning null destroys this object, and with it whatever Open has acquired so
    // far.
    auto window = std::make_unique<SdlWindow>(Key{});
    Handles& sdl = *window->sdl_;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: SDL video cannot start: ") + SDL_GetError();
        return nullptr;
    }
    sdl.videoStarted = true;  // from here the destructor undoes what was done
    // With no display SDL falls back to drivers that show nothing (offscreen draws with EGL
    // anyway): that is no window for a player, so say so unless one was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // The variable must name this very driver, upper or lower case alike; naming another one does
    // not let it through.
    if ((driver == "offscreen" || driver == "dummy") && !(asked && SDL_strcasecmp(asked, driver.c_str()) == 0)) {
        error = "no display: only SDL's '" + driver + "' video driver is available (set SDL_VIDEODRIVER=" + driver +
                " to draw there anyway)";
        return nullptr;
    }

    // High DPI lets the drawable have more pixels than the window has units, which is why the two
    // sizes are kept apart.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Asking for 4 samples gives the attempts 4 and 0; asking for 0 or fewer gives just 0.
    std::vector<int> attempts{std::max(settings.multisamples, 0)};
    if (attempts.front() > 0) attempts.push_back(0);
    std::string failures;
    for (const int samples : attempts) {
        // Must come before the window is created: on some platforms its pixel format is fixed at
        // creation. For the same reason a failed context costs the window too, and the next
        // attempt makes a new one.
        SetContextAttributes(samples);
        sdl.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      std::max(settings.size.x, 1), std::max(settings.size.y, 1), flags);
        if (!sdl.window) {
            // Reasons are collected over the attempts, so that the final message can tell why each
            // one failed.
            failures += std::string(failures.empty() ? "" : "; ") + "window with " + std::to_string(samples) +
                        " samples: " + SDL_GetError();
            continue;
        }
        sdl.context = SDL_GL_CreateContext(sdl.window);
        if (sdl.context) break;
        failures += std::string(failures.empty() ? "" : "; ") + "OpenGL 3.3 core context with " +
                    std::to_string(samples) + " samples: " + SDL_GetError();
        SDL_DestroyWindow(sdl.window);
        // Cleared so that the destructor does not destroy the window a second time when no attempt
        // is left.
        sdl.window = nullptr;
    }
    if (!sdl.context) {
        error = "no OpenGL 3.3 core context: " + failures;
        return nullptr;
    }
    // The GL and epoxy queries below need a current context.
    if (SDL_GL_MakeCurrent(sdl.window, sdl.context) != 0) {
        error = std::string("the OpenGL context cannot be made current: ") + SDL_GetError();
        return nullptr;
    }
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // A driver may hand out something other than what was asked, so the result is checked: desktop
    // GL and not GLES, at least 3.3 (epoxy writes it as 33), and the core profile.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33 || (profile & GL_CONTEXT_CORE_PROFILE_BIT) == 0) {
        error =
            "no OpenGL 3.3 core context: the driver gave " + GlString(GL_VERSION) + " (" + GlString(GL_RENDERER) + ")";
        return nullptr;
    }

    sdl.windowId = SDL_GetWindowID(sdl.window);
    GLint samples = 0;
    // Read back from the context, since the driver may have settled on another count than the one
    // asked for.
    glGetIntegerv(GL_SAMPLES, &samples);
    window->multisamples_ = samples;
    window->glDescription_ = GlString(GL_VERSION) + ", " + GlString(GL_RENDERER) + " (SDL video: " + driver + ")";
    // The result is ignored: a driver that refuses the setting does not stop the window from
    // opening, and vsync_ then keeps its old value.
    window->SetVSync(settings.vsync);
    // The system may give another size than the one asked for, so the real one is read before the
    // first frame.
    window->UpdateSizes();
    // Pads are a bonus: without the subsystem the game is played by keys and mouse. SDL reports
    // every pad already plugged in as added, on the first pump.
    sdl.padsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return window;
}

// The array must hold width * height * 4 bytes, rows from the top without padding: a 32 by 32 icon
// has a pitch of 128 bytes and 4096 bytes in all.
bool SdlWindow::SetIcon(int width, int height, const unsigned char* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    // SDL only reads the pixels while the icon is set; the surface does not own them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(sdl_->window, surface);
    // Frees only the surface; the pixels stay the caller's.
    SDL_FreeSurface(surface);
    return true;
}

// The swap interval belongs to the current context, so this window's context must be current. On
// failure vsync_ keeps the last setting that worked.
bool SdlWindow::SetVSync(bool on) {
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) return false;
    vsync_ = on;
    return true;
}

bool SdlWindow::SetFullscreen(bool on) {
    // The desktop kind of fullscreen takes the desktop's size and leaves the display mode alone.
    if (SDL_SetWindowFullscreen(sdl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
    fullscreen_ = on;
    // The sizes are read at once, without waiting for the resize event to be pumped.
    UpdateSizes();
    return true;
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(sdl_->window); }

// Asks first, so that calling it when the context is already current does not switch anything.
void SdlWindow::MakeCurrent() {
    if (SDL_GL_GetCurrentContext() != sdl_->context) SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
}

// Window units and pixels can differ: on a display scaled by 2, a 1280 by 720 window may have a
// 2560 by 1440 drawable. The input gets both together so that they always match.
void SdlWindow::UpdateSizes() {
    SDL_GetWindowSize(sdl_->window, &windowSize_.x, &windowSize_.y);
    SDL_GL_GetDrawableSize(sdl_->window, &drawableSize_.x, &drawableSize_.y);
    input_->SetSizes(windowSize_, drawableSize_);
}

void SdlWindow::PumpEvents() {
    SdlInput& input = *input_;
    // An id of 0 means that SDL tied the event to no window; such events are accepted too.
    const auto mine = [this](Uint32 windowId) { return windowId == 0 || windowId == sdl_->windowId; };
    const auto capture = [this](bool on) {
        // Called on every left button event and loss of presence, so it only turns to SDL when the
        // state changes.
        if (sdl_->mouseCaptured == on) return;
        sdl_->mouseCaptured = on;
        SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);  // a release outside the window still reaches us
    };
    // SDL gives finger positions as shares of the window from 0 to 1: an x of 0.5 in a window 1280
    // wide becomes 640, the same units as the mouse.
    const auto fingerPosition = [this](const SDL_TouchFingerEvent& e) {
        return glm::vec2(e.x * static_cast<float>(windowSize_.x), e.y * static_cast<float>(windowSize_.y));
    };
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                // Only noted here; the window stays open until its owner acts on it.
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (!mine(e.window.windowID)) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        closeRequested_ = true;
                        break;
                    // One change may bring both events. UpdateSizes reads the sizes afresh, so
                    // running it twice does no harm.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        UpdateSizes();
                        break;
                    // The player is away while the window is hidden, minimised or out of focus;
                    // a finger or button held then is gone for the game.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        input.FocusLost();
                        capture(false);
                        // The reason goes along so that it can be matched with its return below:
                        // focus lost with gained, hidden with shown, minimised with restored.
                        presence_.Went(e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ? WindowPresence::Focus
                                       : e.window.event == SDL_WINDOWEVENT_HIDDEN   ? WindowPresence::Shown
                                                                                     : WindowPresence::Restored);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        presence_.Came(WindowPresence::Focus);
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                        presence_.Came(WindowPresence::Shown);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    // A minimised window may come back straight to maximised, so this counts as
                    // restored as well.
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        presence_.Came(WindowPresence::Restored);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (!mine(e.button.windowID) || e.button.button != SDL_BUTTON_LEFT) break;
                input.MouseButton(e.button.which, e.type == SDL_MOUSEBUTTONDOWN,
                                  {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                // Follows what the input holds after the event, so the capture lasts just as long
                // as the press does.
                capture(input.mouseHeld());
                break;
            case SDL_MOUSEMOTION:
                if (!mine(e.motion.windowID)) break;
                input.MouseMove(e.motion.which, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_MOUSEWHEEL: {
                if (!mine(e.wheel.windowID)) break;
                // A flipped wheel (natural scrolling) reports its turns the other way round.
                const float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                // The precise values keep the fractions of a turn that touchpads and smooth wheels
                // report.
                input.MouseWheel(e.wheel.which, glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * sign);
                break;
            }
            case SDL_KEYDOWN:
                if (!mine(e.key.windowID)) break;
                // Taken before KeyOf, so the Return of Alt+Return does not reach the game as a key
                // press.
                if (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                    (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0)) {
                    if (e.key.repeat == 0) fullscreenToggle_ = true;  // held down, it toggles once
                    break;
                }
                // Repeats of a held key are passed on as presses too.
                if (const std::optional<engine::Key> key = KeyOf(e.key.keysym.scancode)) input.KeyDown(*key);
                break;
            case SDL_KEYUP:
                // Let go wherever the focus is, so that no key stays held.
                if (const std::optional<engine::Key> key = KeyOf(e.key.keysym.scancode)) input.KeyUp(*key);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // For an added pad SDL's `which` is a device index; for a removed one, and for
                // button and axis events, it is the instance id.
                OpenPad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                for (SDL_GameController*& pad : sdl_->pads) {
                    if (!pad || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != e.cdevice.which) continue;
                    SDL_GameControllerClose(pad);
                    // Frees the slot for the next pad plugged in.
                    pad = nullptr;
                }
                input.PadRemoved(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const std::optional<engine::PadButton> button = PadButtonOf(e.cbutton.button))
                    input.PadButton(e.cbutton.which, *button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
                // The event carries one axis, but the stick is sent as a pair, so both are read
                // from the pad: moving x alone still sends the current y. A pad that is not open
                // gives null and is skipped.
                if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.caxis.which))
                    input.PadStick(e.caxis.which, {AxisShare(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                                                   AxisShare(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY))});
                break;
            case SDL_TEXTINPUT:
                // Typed text comes as UTF-8 and follows the keyboard layout, unlike the key
                // presses above.
                if (mine(e.text.windowID)) input.TextInput(e.text.text);
                break;
            case SDL_FINGERDOWN:
                if (mine(e.tfinger.windowID))
                    input.FingerDown(e.tfinger.touchId, e.tfinger.fingerId, fingerPosition(e.tfinger));
                break;
            case SDL_FINGERMOTION:
                if (mine(e.tfinger.windowID))
                    input.FingerMove(e.tfinger.touchId, e.tfinger.fingerId, fingerPosition(e.tfinger));
                break;
            case SDL_FINGERUP:
                // Lifted wherever it is: an up is never dropped for the window it was reported for.
                input.FingerUp(e.tfinger.touchId, e.tfinger.fingerId, fingerPosition(e.tfinger));
                break;
            default:
                break;
        }
    }
}

void SdlWindow::OpenPad(int deviceIndex) {
    // Joysticks for which SDL has no controller mapping are left out.
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // The same pad may be reported more than once; opening it again would take up a second slot.
    for (SDL_GameController* pad : sdl_->pads)
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instance) return;  // known
    // Takes the first free slot; when every slot is taken the pad is ignored.
    for (SDL_GameController*& pad : sdl_->pads) {
        if (pad) continue;
        pad = SDL_GameControllerOpen(deviceIndex);
        // A pad that fails to open leaves its slot null and is not announced. The input knows a
        // pad by its instance id, because device indices shift as pads come and go.
        if (pad) input_->PadAdded(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)));
        return;
    }
}

}  // namespace engine
