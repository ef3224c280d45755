#pragma once
// ScriptedInput: an input source driven by code, frame by frame. Tests and the autopilot press,
// move and lift fingers and the mouse; the state holds until changed, like a real finger.
//
//   auto input = std::make_shared<ScriptedInput>();
//   engine.SetInputSource(input);
//   input->TouchDown(0, {270, 480});  engine.RunFrame();   // Began
//   input->TouchMove(0, {300, 480});  engine.RunFrame();   // Moved
//   input->TouchUp(0);                engine.RunFrame();   // Ended
// Keys and pad buttons likewise: KeyDown holds a key (pressed in the next frame) until KeyUp.

#include "engine/input/Input.h"

#include <functional>

namespace engine {

class ScriptedInput final : public InputSource {
public:
    /// Called at the start of every frame's poll with the frame number, before the state is read;
    /// the autopilot steers from here.
    using Driver = std::function<void(ScriptedInput&, std::uint64_t frame)>;

    void TouchDown(int fingerId, glm::vec2 position);
    void TouchMove(int fingerId, glm::vec2 position);
    void TouchUp(int fingerId);
    /// The system takes the finger away: reported as Canceled once.
    void TouchCancel(int fingerId);
    bool IsTouching(int fingerId) const;

    void MouseDown(glm::vec2 position);
    void MouseMove(glm::vec2 position);
    void MouseUp();
    /// Turns the wheel by `notches` (RawInput::wheel) in the next frame only.
    void Wheel(glm::vec2 notches) { wheel_ += notches; }

    /// The key goes down (a press in the next frame) and stays held until KeyUp. A key already held
    /// is pressed again, as a system repeat.
    void KeyDown(Key key);
    void KeyUp(Key key);
    /// Down and up again before the next frame: seen pressed and held for one frame.
    void TapKey(Key key);
    bool IsKeyHeld(Key key) const { return state_.keysHeld.test(static_cast<std::size_t>(key)); }

    /// A pad is plugged in (any pad call below plugs one in).
    void ConnectPad(bool connected);
    void PadDown(PadButton button);
    void PadUp(PadButton button);
    /// The left stick as the game sees it (dead zone already taken off): x > 0 right, y > 0 up.
    void SetStick(glm::vec2 stick);

    void SetScreenSize(int width, int height) { state_.screenSize = {width, height}; }
    glm::ivec2 screenSize() const { return state_.screenSize; }
    void SetDriver(Driver driver) { driver_ = std::move(driver); }

    void Poll(RawInput& raw) override;

private:
    RawInput state_;
    Driver driver_;
    glm::vec2 wheel_{0.0f};  // turned since the last poll
    std::vector<Key> keys_;  // pressed since the last poll
    std::bitset<kKeyCount> tapped_;  // let go before the next poll
    std::bitset<kPadButtonCount> padPressed_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
