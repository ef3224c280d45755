#pragma once
// CheckFPS: the developers' frame-rate meter. When it starts it sets the target frame rate to 60.
// Every frame it adds up the frames per second the frame time gives (scaled by the game's time
// scale, so a paused game reads 0); every `frequency` seconds of real time it turns that into one
// reading (sFPS, with nbDecimal decimals, and a colour: green from 25, red above 10, yellow below)
// and keeps the run's average. While `render` is on a small window shows the reading over every
// screen but the open developer console (a canvas root of sorting order kSortingOrder, below the
// console's): at `startRect` (screen pixels from the window's top left), a dark panel
// with a centred label sFPS + " FPS\n" of `fontSize` pixels, tinted with the colour when
// `updateColor` is on. When `allowDrag` is on a finger (or the mouse) that goes down on the window
// drags it anywhere on the screen.
// Reached through SingletonMono (made on first use, kept across scenes); developer mode switches it.
// Does not: keep the window's place across runs, or stop a drag's tap from reaching the screens.

#include "game/core/SingletonMono.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace engine {
class Image;
class Text;
}

namespace rr {

class CheckFPS final : public SingletonMono<CheckFPS> {
    RR_COMPONENT(CheckFPS)
public:
    static constexpr int kTargetFrameRate = 60;
    /// The window's canvas sorting order: over the screens, under the developer console's.
    static constexpr int kSortingOrder = 1000;

    bool render = false;       ///< scene data; SetRender switches it with the window
    glm::vec4 startRect{40.0f, 40.0f, 200.0f, 100.0f};  ///< x, y from the top left, width, height: screen pixels
    bool updateColor = true;
    std::int32_t fontSize = 18;  ///< screen pixels
    bool allowDrag = true;
    float frequency = 0.5f;    ///< seconds between readings
    std::int32_t nbDecimal = 1;
    float accum = 0.0f;
    std::int32_t frames = 0;
    glm::vec4 color{1.0f};
    std::string sFPS;
    std::int32_t totalFrame = 0;
    float totalFPS = 0.0f;

    void SetRender(bool on);
    void ToggleRender() { SetRender(!render); }
    /// The mean of the readings so far; 0 before the first.
    float GetAverageFramerate() const { return totalFrame > 0 ? totalFPS / static_cast<float>(totalFrame) : 0.0f; }
    /// The colour of a reading.
    static glm::vec4 ColorOf(float reading);
    /// The window's label while it exists (made the first time the meter renders).
    engine::Text* label() const { return _label; }
    engine::GameObject* window() const { return _window; }

protected:
    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Sample();
    void ShowWindow();
    void Drag();
    void Place();

    float _sinceReading = 0.0f;
    bool _dragging = false;
    engine::GameObject* _window = nullptr;
    engine::Text* _label = nullptr;
};

}  // namespace rr
