#pragma once
// SdlInput: the input source of a desktop window. The window hands it its mouse and touch events
// (in window units, SDL's origin at the top left); each poll it reports them as the engine wants
// them: drawable pixels with the origin at the bottom left, the screen size being the drawable size.
//   - the mouse: mouse button 0 while the left button is held, and finger 0 at the same place;
//   - real touches: fingers 1, 2, ... (the smallest id free when the finger went down), listed in
//     the order they went down;
//   - mouse events SDL makes up from touches are ignored, so a touch is never counted twice;
//   - a press and release between two polls is still seen down for one frame;
//   - the wheel's turns between two polls add up and are reported once;
//   - losing the focus ends every touch as Canceled and releases the mouse;
//   - keys pressed and text typed between two polls are reported once, in order; a key is held from
//     its down to its up, and one pressed and let go between two polls is still seen held for one;
//   - gamepads (up to kMaxPads, by SDL's instance id) are merged into one: a button is held while
//     any pad holds it, the stick is the one pushed furthest, after the dead zone;
//   - losing the focus ends every touch as Canceled, releases the mouse, every key and pad button
//     (their ups may go to another window).
// Plain data: tests feed it through the same methods the window calls, without SDL.
// Does not: read SDL events itself (SdlWindow does), or buttons other than the left.

#include "engine/input/Input.h"

#include <glm/glm.hpp>

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SdlInput final : public InputSource {
public:
    /// The mouse id SDL gives mouse events it makes up from touches (SDL_TOUCH_MOUSEID).
    static constexpr std::uint32_t kTouchMouseId = 0xFFFFFFFFu;
    /// The touch device id SDL gives touches it makes up from the mouse (SDL_MOUSE_TOUCHID).
    static constexpr std::int64_t kMouseTouchId = -1;

    SdlInput();

    /// The window's size in window units and its drawable size in pixels (they differ on high-DPI
    /// screens). Sizes below 1 are taken as 1.
    void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);
    glm::ivec2 drawableSize() const { return drawable_; }

    /// The left mouse button went down or up at `windowPosition`.
    void MouseButton(std::uint32_t mouseId, bool down, glm::vec2 windowPosition);
    void MouseMove(std::uint32_t mouseId, glm::vec2 windowPosition);
    /// The wheel turned by `notches` (y > 0 away from the user, x > 0 to the right).
    void MouseWheel(std::uint32_t mouseId, glm::vec2 notches);
    /// A touch device's finger (SDL's touch and finger ids) went down, moved or lifted.
    void FingerDown(std::int64_t touchId, std::int64_t fingerId, glm::vec2 windowPosition);
    void FingerMove(std::int64_t touchId, std::int64_t fingerId, glm::vec2 windowPosition);
    void FingerUp(std::int64_t touchId, std::int64_t fingerId, glm::vec2 windowPosition);
    /// The share of the stick's throw taken as rest (a worn stick never quite centres).
    static constexpr float kStickDeadZone = 0.25f;
    static constexpr int kMaxPads = 4;

    /// A key went down (or the system repeated it).
    void KeyDown(Key key);
    void KeyUp(Key key);
    /// A pad was plugged in / pulled out (SDL's joystick instance id). A pad pulled out lets go of
    /// everything it held; pads past kMaxPads are ignored.
    void PadAdded(std::int32_t instance);
    void PadRemoved(std::int32_t instance);
    void PadButton(std::int32_t instance, engine::PadButton button, bool down);
    /// The left stick's axes, -1 to 1, SDL's way up: x > 0 right, y > 0 down.
    void PadStick(std::int32_t instance, glm::vec2 sdlAxes);
    /// The stick with the dead zone taken off, rescaled so that just past it is near 0 and full
    /// throw is 1 (length at most 1); y flipped to point up.
    static glm::vec2 ShapeStick(glm::vec2 sdlAxes);
    /// Text typed (UTF-8, as the system composed it).
    void TextInput(std::string_view utf8);
    /// The window lost the keyboard focus: every touch and the mouse button end, as Canceled.
    void FocusLost();

    /// True while the left button is held (the window captures the mouse meanwhile).
    bool mouseHeld() const { return mouseHeld_; }
    /// A window position in drawable pixels, origin at the bottom left.
    glm::vec2 ToDrawable(glm::vec2 windowPosition) const;

    void Poll(RawInput& raw) override;

private:
    struct Finger {
        std::int64_t touchId = 0;
        std::int64_t sdlId = 0;
        int id = 0;  // what the game sees, 1 up
        glm::vec2 position{0.0f};
        bool lifted = false;    // up, but not polled since it went down
        bool canceled = false;  // taken away by a focus loss
        bool polled = false;    // reported at least once
    };

    struct Pad {
        bool used = false;
        std::int32_t instance = 0;
        glm::vec2 stick{0.0f};  // shaped
        std::bitset<kPadButtonCount> held;
        std::bitset<kPadButtonCount> pressed;         // since the last poll
        std::bitset<kPadButtonCount> releasePending;  // let go before the press was polled
    };

    Finger* Find(std::int64_t touchId, std::int64_t sdlId);
    Pad* FindPad(std::int32_t instance);
    int FreeId() const;

    glm::ivec2 window_{540, 960};
    glm::ivec2 drawable_{540, 960};
    std::vector<Finger> fingers_;  // in the order they went down
    glm::vec2 mousePosition_{0.0f};
    glm::vec2 wheel_{0.0f};  // turned since the last poll
    std::vector<Key> keys_;  // pressed since the last poll
    std::bitset<kKeyCount> keysHeld_;
    std::bitset<kKeyCount> keysPressed_;         // went down since the last poll
    std::bitset<kKeyCount> keysReleasePending_;  // let go before the press was polled
    std::array<Pad, kMaxPads> pads_{};
    std::string text_;       // typed since the last poll
    bool mouseHeld_ = false;
    bool mouseReleasedUnpolled_ = false;  // pressed and released since the last poll
    bool mousePolled_ = false;            // the current press was reported
    bool mouseCanceled_ = false;
};

}  // namespace engine
