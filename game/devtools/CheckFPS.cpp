/*
 * Averages the rates that single frames give over a short stretch of real time, and draws the
 * result in a small window built when it is first shown. Update feeds accum and frames; Sample
 * turns them into sFPS, color and the label's text, then empties them; Drag moves startRect and
 * Place lays the window out from it. Sampling goes on while the window is hidden, so the run's
 * average covers that time too. ShowWindow makes _window and _label together, which is why Place
 * may use the label once it has a window.
 */
#include "game/devtools/CheckFPS.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace rr {

void CheckFPS::Fields(engine::FieldVisitor& v) {
    v.Field("render", render);
    v.Field("updateColor", updateColor);
    v.Range("fontSize", fontSize, 1, 1000);
    v.Field("allowDrag", allowDrag);
    v.Range("frequency", frequency, 0.01f, 60.0f);
    v.Range("nbDecimal", nbDecimal, 0, 10);
    v.Internal("_window", _window);
    v.Internal("_label", _label);
}

// The bounds are not alike: 25 is already green, 24.9 is red, and 10 itself falls through to
// yellow.
glm::vec4 CheckFPS::ColorOf(float reading) {
    if (reading >= 25.0f) return {0.0f, 1.0f, 0.0f, 1.0f};
    if (reading > 10.0f) return {1.0f, 0.0f, 0.0f, 1.0f};
    return {1.0f, 1.0f, 0.0f, 1.0f};
}

void CheckFPS::Start() {
    engine::Application::setTargetFrameRate(kTargetFrameRate);
    ShowWindow();
}

void CheckFPS::SetRender(bool on) {
    render = on;
    ShowWindow();
}

void CheckFPS::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    // A frame of no length is left out, since it would divide by zero. Each other frame adds its
    // own rate: 0.02 s adds 50 at time scale 1 and 25 at time scale 0.5. The reading is the mean
    // of these rates, not frames over time: frames of 0.01 s and 0.03 s give 66.7, not 50.
    if (dt > 0.0f) {
        accum += engine::Time::timeScale() / dt;
        ++frames;
    }
    _sinceReading += dt;
    if (_sinceReading >= frequency) {
        // The overshoot is dropped, not carried over: with a frequency of 0.5 and frames of 0.2 s,
        // a reading comes every 0.6 s.
        _sinceReading = 0.0f;
        Sample();
    }
    if (render && _window) {
        Drag();
        Place();
    }
}

void CheckFPS::Sample() {
    // With no frame counted there is nothing to divide by, so the last reading stands.
    if (frames == 0) return;
    const float reading = accum / static_cast<float>(frames);
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(nbDecimal, 0, 10), static_cast<double>(reading));
    sFPS = text;
    color = ColorOf(reading);
    totalFPS += reading;
    ++totalFrame;
    accum = 0.0f;
    frames = 0;
    if (_label) {
        _label->text = sFPS + " FPS\n";
        _label->color = updateColor ? color : glm::vec4(1.0f);
    }
}

void CheckFPS::Drag() {
    const engine::Input& input = engine::Engine::current().input();
    const float height = static_cast<float>(input.screenHeight());
    // The finger or the mouse, in the window's pixels from its top left.
    const engine::Touch* touch = input.touchCount() > 0 ? &input.GetTouch(0) : nullptr;
    if (!touch) {
        _dragging = false;
        return;
    }
    // Touches count y from the bottom and startRect from the top: on a screen 1080 high, a touch
    // at y 1000 is at 80 here. The drag below subtracts the y movement for the same reason.
    const glm::vec2 at{touch->position.x, height - touch->position.y};
    if (touch->phase == engine::TouchPhase::Began) {
        // Decided only when the touch begins, so a finger that slides into the window later does
        // not pick it up.
        _dragging = allowDrag && at.x >= startRect.x && at.x <= startRect.x + startRect.z && at.y >= startRect.y &&
                    at.y <= startRect.y + startRect.w;
    } else if (touch->phase == engine::TouchPhase::Ended || touch->phase == engine::TouchPhase::Canceled) {
        _dragging = false;
    } else if (_dragging) {
        startRect.x += touch->deltaPosition.x;
        startRect.y -= touch->deltaPosition.y;
    }
    // Kept on the screen, whatever the drag or a smaller window did.
    const glm::vec2 room = glm::max(glm::vec2(input.screenWidth(), height) - glm::vec2(startRect.z, startRect.w), glm::vec2(0.0f));
    // room is at least 0, so a window wider than the screen is held at 0 and clamp gets bounds in
    // order.
    startRect.x = std::clamp(startRect.x, 0.0f, room.x);
    startRect.y = std::clamp(startRect.y, 0.0f, room.y);
}

void CheckFPS::Place() {
    // Screen pixels to the canvas the window is laid out in.
    const float scale = engine::CanvasMapping::Current(engine::Engine::current()).scale;
    auto* rect = _window->GetComponent<engine::RectTransform>();
    // The window hangs from the canvas's top left corner, where down is negative. At a scale of 2
    // the default startRect gives position (20, -20) and size 100 x 50.
    rect->anchoredPosition = glm::vec2(startRect.x, -startRect.y) / scale;
    rect->sizeDelta = glm::vec2(startRect.z, startRect.w) / scale;
    _label->fontSize = static_cast<float>(fontSize) / scale;
    // The label ends in a line break, an empty second line that the vertical centring counts:
    // half a line lower, the reading itself sits in the middle of the window.
    _label->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition = {0.0f, -0.5f * _label->fontSize};
}

void CheckFPS::ShowWindow() {
    if (!render && !_window) return;
    if (!_window) {
        // A root of its own (this object has no rectangle), over every screen but the console.
        engine::GameObject& window = engine::GameObject::Create("FrameRateWindow", &transform());
        auto& rect = window.AddComponent<engine::RectTransform>();
        rect.sortingOrder = kSortingOrder;
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 1.0f};
        window.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.55f};
        engine::GameObject& label = engine::GameObject::Create("FrameRateLabel", &window.transform());
        auto& labelRect = label.AddComponent<engine::RectTransform>();
        labelRect.anchorMin = {0.0f, 0.0f};
        labelRect.anchorMax = {1.0f, 1.0f};
        labelRect.sizeDelta = {0.0f, 0.0f};
        _label = &label.AddComponent<engine::Text>();
        _label->alignment = engine::Text::Alignment::Center;
        _label->text = (sFPS.empty() ? std::string("--") : sFPS) + " FPS\n";
        _label->color = updateColor ? color : glm::vec4(1.0f);
        _window = &window;
    }
    // Placed here as well as in Update, which skips a hidden window: startRect or fontSize may
    // have changed since it was last shown.
    Place();
    _window->SetActive(render);
}

}  // namespace rr
