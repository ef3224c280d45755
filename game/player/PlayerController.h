#pragma once
// PlayerController: turns the finger (or, without touches, mouse button 0) into the runner's
// sideways position, and tells the game when a touch begins and ends (which starts, pauses and
// resumes play). Only the first listed touch steers. A death or a win locks it for good: no touch
// is handled and neither event is raised any more.
// Keys and a gamepad play as a finger does (KeySteering): a held Space / Return / pad A is a touch
// held down, and a held steering key moves the runner through the same drag path at keySpeed().
// Escape or pad Start raises OnPauseRequested.
// Does not: move the runner up or forward, or limit how far it is steered.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"
#include "game/player/PlayerDeath.h"

#include <glm/glm.hpp>

namespace engine {
class Camera;
}

namespace rr {

struct MapSetting;

class PlayerController final : public engine::Component {
    RR_COMPONENT(PlayerController)
public:
    const MapSetting* mapSetting = nullptr;  ///< injected by the composer; held, not read
    engine::Camera* mainCamera = nullptr;    ///< injected; turns touch points into world points
    /// A touch or mouse press began / ended. Listeners run in the order they were added.
    engine::Event<> OnTouchBegin;
    engine::Event<> OnTouchEnded;
    /// Escape or pad Start in the level (the pause button's path listens here).
    engine::Event<> OnPauseRequested;
    bool isControlLocked = false;

    void LockController();
    void UnlockController();
    /// Listener of the death event: locks the controller. The type is not used.
    void OnPlayerDeath(PlayerDeath::Type deathType);
    /// Moves the runner's x by a world-space finger displacement, scaled by the swipe sensitivity of
    /// the game settings and the frame time: sensitivity × xMouse × frame seconds × 100.
    void MoveRunnerX(float xMouse);
    /// One touch sample; the finger id is not used.
    void HandleTouch(int fingerId, glm::vec2 touchPosition, engine::TouchPhase touchPhase);

    /// Runner speed of a held steering key, world units a second: KeySteering::SpeedFor the song
    /// loaded, worked out on first use.
    float keySpeed();
    /// One frame of key steering: `direction` from -1 (left) to 1 (right), as a drag would move it.
    void SteerByKeys(float direction);

    glm::vec3 prevTouchScreenPos() const { return _prevTouchScreenPos; }
    glm::vec3 prevTouchWorldPos() const { return _prevTouchWorldPos; }

protected:
    void Update() override;

private:
    /// The touch point in the runner's depth plane; without a camera the last world point.
    glm::vec3 TouchWorldPoint(glm::vec2 touchPosition) const;

    glm::vec3 _prevTouchScreenPos{0.0f};
    glm::vec3 _prevTouchWorldPos{0.0f};
    bool _keyTouching = false;  // a key or pad button stands for a finger held down
    float _keySpeed = 0.0f;     // 0 until worked out
};

}  // namespace rr
