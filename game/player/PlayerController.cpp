#include "game/player/PlayerController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/data/GameSetting.h"
#include "game/player/KeySteering.h"
#include "game/song/SongData.h"

#include <algorithm>

#include <cmath>

namespace rr {

void PlayerController::LockController() {
    engine::Log::Info("Lock Player Controller");
    isControlLocked = true;
}

void PlayerController::UnlockController() {
    engine::Log::Info("Unlock Player Controller");
    isControlLocked = false;
}

void PlayerController::OnPlayerDeath(PlayerDeath::Type) { LockController(); }

void PlayerController::Update() {
    if (isControlLocked) return;
    const engine::Input& input = gameObject().engine().input();
    // Keys and the pad first: a held touch key goes down or up like a finger.
    const bool keyTouch = KeySteering::TouchHeld(input);
    if (keyTouch != _keyTouching) {
        _keyTouching = keyTouch;
        (keyTouch ? OnTouchBegin : OnTouchEnded).Invoke();
        if (isControlLocked) return;
    }
    if (const float direction = KeySteering::Direction(input); direction != 0.0f) SteerByKeys(direction);
    if (KeySteering::PausePressed(input)) OnPauseRequested.Invoke();
    if (input.touchCount() > 0) {
        const engine::Touch& touch = input.GetTouch(0);
        HandleTouch(touch.fingerId, touch.position, touch.phase);
        return;
    }
    // No touch screen in use: the mouse stands in for one finger. A press is Began then Moved.
    const glm::vec2 mouse = input.mousePosition();
    if (input.GetMouseButtonDown(0)) HandleTouch(0, mouse, engine::TouchPhase::Began);
    if (input.GetMouseButton(0)) HandleTouch(0, mouse, engine::TouchPhase::Moved);
    if (input.GetMouseButtonUp(0)) HandleTouch(0, mouse, engine::TouchPhase::Ended);
}

void PlayerController::HandleTouch(int, glm::vec2 touchPosition, engine::TouchPhase touchPhase) {
    switch (touchPhase) {
        case engine::TouchPhase::Began:
            _prevTouchWorldPos = TouchWorldPoint(touchPosition);
            _prevTouchScreenPos = {touchPosition, 0.0f};
            OnTouchBegin.Invoke();
            break;
        case engine::TouchPhase::Moved: {
            const glm::vec3 world = TouchWorldPoint(touchPosition);
            MoveRunnerX(world.x - _prevTouchWorldPos.x);
            _prevTouchScreenPos = {touchPosition, 0.0f};
            _prevTouchWorldPos = world;
            break;
        }
        case engine::TouchPhase::Ended: OnTouchEnded.Invoke(); break;
        case engine::TouchPhase::Stationary:
        case engine::TouchPhase::Canceled: break;  // a cancelled touch does not end the touch for the game
    }
}

void PlayerController::MoveRunnerX(float xMouse) {
    static const GameSetting kDefaults;  // until the game settings are loaded
    const GameSetting* settings = GameSetting::Instance();
    const float swipeSensitive = (settings ? settings : &kDefaults)->swipeSensitive;
    engine::Transform& runner = transform();
    glm::vec3 position = runner.position();
    position.x = swipeSensitive * xMouse * engine::Time::deltaTime() * 100.0f + position.x;
    runner.setPosition(position);
}

float PlayerController::keySpeed() {
    if (_keySpeed <= 0.0f) {
        const SongData* song = SongData::IsNull() ? nullptr : SongData::Instance();
        _keySpeed = KeySteering::SpeedFor(song ? song->notes : NoteList{});
    }
    return _keySpeed;
}

void PlayerController::SteerByKeys(float direction) {
    // MoveRunnerX scales a drag by the sensitivity and the frame time; give it the drag that comes
    // out at keySpeed(), so that keys hold the line whatever the swipe sensitivity is.
    static const GameSetting kDefaults;
    const GameSetting* settings = GameSetting::Instance();
    const float sensitivity = (settings ? settings : &kDefaults)->swipeSensitive;
    if (!(sensitivity > 0.0f)) return;
    MoveRunnerX(std::clamp(direction, -1.0f, 1.0f) * keySpeed() / (sensitivity * 100.0f));
}

glm::vec3 PlayerController::TouchWorldPoint(glm::vec2 touchPosition) const {
    if (!mainCamera) return _prevTouchWorldPos;
    // At the runner's depth, so that the finger and the runner move in the same plane.
    const float depth = std::fabs(mainCamera->transform().position().z - transform().position().z);
    return mainCamera->ScreenToWorldPoint({touchPosition, depth});
}

}  // namespace rr
