#pragma once
// Input: touches, mouse button 0, the mouse wheel, the keys pressed and held, a gamepad and the text
// typed as the game sees them in the current frame, and the screen size.
//
// Each frame the engine asks an InputSource for the raw state (fingers down and where, mouse button
// held and where, keys and pad buttons held, the pad's stick) and works out the rest: touch phases
// Began / Moved / Stationary / Ended / Canceled, the mouse button's, keys' and pad buttons' pressed and
// released edges, position deltas. Key presses and text count in the frame they came in only (a key
// held down repeats as the system repeats it).
// While the keyboard is claimed (the developer console is open) the game's key queries answer as if
// no key were down; keysDown() and inputString() still report everything, for the claimer.
// Does not: map gestures, several mouse buttons or several pads (a source merges its pads into one).

#include "engine/input/Keys.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <bitset>
#include <string>

#include <memory>
#include <vector>

namespace engine {

struct TimeState;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // pixels, origin at the bottom left
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

/// One frame of raw input as a device reports it.
struct RawInput {
    struct Finger {
        int id = 0;
        glm::vec2 position{0.0f};
        bool canceled = false;  // the system took the touch away (a call, a gesture)
    };
    std::vector<Finger> fingers;     // fingers down now
    bool mouseHeld = false;
    glm::vec2 mousePosition{0.0f};
    /// The wheel turned since the last poll, in notches: y > 0 away from the user (scroll up),
    /// x > 0 to the right. Zero on entry to Poll: a source adds only this frame's turns.
    glm::vec2 wheel{0.0f};
    /// Keys pressed since the last poll, in order (system repeats included), and the text typed
    /// (UTF-8). Empty on entry to Poll, as the wheel is.
    std::vector<Key> keys;
    std::string text;
    /// Keys held now. Kept from poll to poll: a source changes it when a key goes down or up.
    std::bitset<kKeyCount> keysHeld;
    struct Pad {
        bool connected = false;
        /// The left stick, dead zone taken off: length at most 1, x > 0 right, y > 0 up.
        glm::vec2 stick{0.0f};
        std::bitset<kPadButtonCount> held;     ///< kept from poll to poll, as keysHeld
        std::bitset<kPadButtonCount> pressed;  ///< went down since the last poll; empty on entry
    };
    Pad pad;
    glm::ivec2 screenSize{540, 960};
};

/// Where input comes from: a window, a script, the autopilot, a recording.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Fills `raw` with the state for this frame. `raw` holds the previous frame's state on entry,
    /// but for the wheel, the keys and the text, which are empty.
    virtual void Poll(RawInput& raw) = 0;
};

class Input {
public:
    void SetSource(std::shared_ptr<InputSource> source);
    InputSource* source() const { return source_.get(); }
    /// Reads the source and works out this frame's touches and edges.
    void BeginFrame(const TimeState& time);

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    /// Only button 0 exists; other buttons are never pressed.
    bool GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
    bool GetMouseButton(int button) const { return button == 0 && raw_.mouseHeld; }
    bool GetMouseButtonUp(int button) const { return button == 0 && mouseUp_; }
    glm::vec2 mousePosition() const { return raw_.mousePosition; }
    /// The wheel's turn this frame, in notches (RawInput::wheel).
    glm::vec2 mouseScrollDelta() const { return raw_.wheel; }

    /// The key was pressed this frame (once or more, system repeats included, or it went down).
    bool GetKeyDown(Key key) const;
    /// The key is held now.
    bool GetKey(Key key) const { return !keyboardClaimed_ && raw_.keysHeld.test(Index(key)); }
    /// The key was let go this frame.
    bool GetKeyUp(Key key) const;
    /// Every key pressed this frame, in order, repeats included.
    const std::vector<Key>& keysDown() const { return raw_.keys; }
    /// The text typed this frame (UTF-8), empty when none.
    const std::string& inputString() const { return raw_.text; }

    /// Someone reads the keyboard for themselves (the developer console while open): the game's
    /// GetKey* queries answer false meanwhile. Keys held when it is claimed count as let go.
    void SetKeyboardClaimed(bool claimed) { keyboardClaimed_ = claimed; }
    bool keyboardClaimed() const { return keyboardClaimed_; }

    /// A gamepad is plugged in.
    bool padConnected() const { return raw_.pad.connected; }
    bool GetPadButton(PadButton button) const { return raw_.pad.held.test(Index(button)); }
    /// The pad button was pressed this frame.
    bool GetPadButtonDown(PadButton button) const;
    /// The left stick, dead zone taken off (RawInput::Pad::stick).
    glm::vec2 padStick() const { return raw_.pad.stick; }

    int screenWidth() const { return raw_.screenSize.x; }
    int screenHeight() const { return raw_.screenSize.y; }

private:
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    static std::size_t Index(PadButton button) { return static_cast<std::size_t>(button); }

    std::shared_ptr<InputSource> source_;
    RawInput raw_;
    std::bitset<kKeyCount> previousKeysHeld_;
    std::bitset<kPadButtonCount> previousPadHeld_;
    bool keyboardClaimed_ = false;
    std::vector<RawInput::Finger> previousFingers_;
    std::vector<Touch> touches_;
    bool previousMouseHeld_ = false;
    bool mouseDown_ = false;
    bool mouseUp_ = false;
};

}  // namespace engine
