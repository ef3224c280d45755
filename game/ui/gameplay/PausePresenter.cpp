/*
 * Shows and hides the pause overlay, runs the countdown back into play and adds a Settings button
 * to the overlay. A stored done_ callback is what marks a countdown as running: StartCountdown
 * sets it, Update turns the elapsed time into a number, and StopCountdown clears it and puts the
 * overlay's words back. The Settings button is tested separately, from a frame hook that lives
 * from Awake to OnDestroy.
 */
#include "game/ui/gameplay/PausePresenter.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "game/ui/settings/SettingsScreen.h"

#include <cmath>
#include <string>
#include <utility>

namespace rr {

void PausePresenter::Awake() {
    // The Settings button: opens the settings screen, which holds the game as the pause left it.
    if (!canvasPause || _settings) return;
    engine::GameObject& object = engine::GameObject::Create("SettingsButton", &canvasPause->transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    // Equal anchors pin the button to the middle of the overlay at a fixed size, while the label's
    // anchors of 0 and 1 below tie it to the whole button.
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.anchoredPosition = {0, -160};
    rect.sizeDelta = {520, 150};
    auto& image = object.AddComponent<engine::Image>();
    image.color = {0.92f, 0.92f, 0.96f, 1.0f};
    image.raycastTarget = true;
    engine::GameObject& text = engine::GameObject::Create("Label", &object.transform());
    auto& textRect = text.AddComponent<engine::RectTransform>();
    textRect.anchorMin = {0, 0};
    textRect.anchorMax = {1, 1};
    auto& label = text.AddComponent<engine::Text>();
    label.text = "Settings";
    label.fontSize = 70;
    label.color = {0.1f, 0.1f, 0.14f, 1.0f};
    label.shadow = false;
    auto& button = object.AddComponent<engine::Button>();
    button.onClick.AddListener([] {
        if (SettingsScreen* screen = SettingsScreen::Instance()) screen->Open();
    });
    _settings = button;
    _pressHook = gameObject().engine().AddFrameHook(engine::FramePhase::Input, [this] { OpenSettingsIfPressed(); });
}

// The hook's lambda holds a raw `this`, so it must be removed before the component goes away.
void PausePresenter::OnDestroy() {
    if (_pressHook) gameObject().engine().RemoveFrameHook(_pressHook);
    _pressHook = 0;
}

// Only the frame in which the first finger or the mouse button goes down counts. While a finger is
// present the mouse is not consulted, and a press where ButtonAt finds a different button is left
// alone.
void PausePresenter::OpenSettingsIfPressed() {
    engine::Button* settings = _settings.get();
    if (!settings || !canvasPause || !canvasPause->activeInHierarchy()) return;
    const engine::Input& input = gameObject().engine().input();
    glm::vec2 at;
    if (input.touchCount() > 0) {
        if (input.GetTouch(0).phase != engine::TouchPhase::Began) return;
        at = input.GetTouch(0).position;
    } else if (input.GetMouseButtonDown(0)) {
        at = input.mousePosition();
    } else {
        return;
    }
    // Opened before the runner's controller reads the touch: the screen holds it, so the touch
    // never resumes the level.
    if (engine::UiInput::ButtonAt(gameObject().engine(), at, _roots) == settings) settings->Click();
}

void PausePresenter::ShowIfNeeded() {
    if (canvasPause && !canvasPause->activeSelf()) canvasPause->SetActive(true);
}

void PausePresenter::HideIfNeeded() {
    if (canvasPause && canvasPause->activeSelf()) canvasPause->SetActive(false);
}

void PausePresenter::StartCountdown(std::function<void()> done) {
    // The words are saved only when no countdown is running; during a restart the text holds a
    // number, which would otherwise be put back as the resting words.
    if (!countingDown() && txtPause) restingText_ = txtPause->text;
    done_ = std::move(done);
    elapsed_ = 0.0f;
    ShowIfNeeded();
    ShowNumber(kCountdownFrom);
}

void PausePresenter::Update() {
    if (!countingDown()) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    const float step = countdownStepSeconds > 0.0f ? countdownStepSeconds : 0.0f;
    // With steps of 0.8 s, 1.7 s gives floor(2.125) = 2, so "1" shows; 2.5 s gives 3 and the
    // countdown ends. A step of 0 or less ends it on the first update.
    const int passed = step > 0.0f ? static_cast<int>(std::floor(elapsed_ / step)) : kCountdownFrom;
    if (passed < kCountdownFrom) {
        ShowNumber(kCountdownFrom - passed);
        return;
    }
    // The callback is moved out first because StopCountdown clears the member. By the time it
    // runs, countingDown() is false and the words are back, so it may start a new countdown.
    std::function<void()> done = std::move(done_);
    StopCountdown();
    done();  // resumes play, which hides the overlay
}

void PausePresenter::OnApplicationPause(bool paused) {
    // Gone again while counting: the player starts the countdown anew when back.
    if (paused && countingDown()) StopCountdown();
}

void PausePresenter::StopCountdown() {
    done_ = nullptr;
    shownNumber_ = 0;
    if (txtPause) txtPause->text = restingText_;
}

void PausePresenter::ShowNumber(int number) {
    // Update calls this each frame of a countdown; the text is rewritten only when the number
    // changes. StopCountdown's reset to 0 makes the next "3" count as a change.
    if (number == shownNumber_) return;
    shownNumber_ = number;
    if (txtPause) txtPause->text = std::to_string(number);
}

void PausePresenter::Fields(engine::FieldVisitor& v) {
    v.Reference("canvasPause", canvasPause);
    v.Reference("txtPause", txtPause);
    v.Field("countdownStepSeconds", countdownStepSeconds);
}

}  // namespace rr
