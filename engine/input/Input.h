#pragma once
// Input: touches, mouse button 0 and the mouse wheel as the game sees them in the current frame,
// and the screen size.
//
// Each frame the engine asks an InputSource for the raw state (fingers down and where, mouse button
// held and where) and works out the rest: touch phases Began / Moved / Stationary / Ended / Canceled,
// the mouse button's pressed and released edges, position deltas.
// Does not: map keys, gestures or several mouse buttons.

#include <glm/glm.hpp>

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
    glm::ivec2 screenSize{540, 960};
};

/// Where input comes from: a window, a script, the autopilot, a recording.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Fills `raw` with the state for this frame. `raw` holds the previous frame's state on entry,
    /// but for the wheel, which is zero.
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

    int screenWidth() const { return raw_.screenSize.x; }
    int screenHeight() const { return raw_.screenSize.y; }

private:
    std::shared_ptr<InputSource> source_;
    RawInput raw_;
    std::vector<RawInput::Finger> previousFingers_;
    std::vector<Touch> touches_;
    bool previousMouseHeld_ = false;
    bool mouseDown_ = false;
    bool mouseUp_ = false;
};

}  // namespace engine
