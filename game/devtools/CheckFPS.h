#pragma once
// CheckFPS: the developers' frame-rate meter. Every frame it adds up the frames per second the
// frame time gives (scaled by the game's time scale, so a paused game reads 0); every `frequency`
// seconds it turns that into one reading (sFPS, with nbDecimal decimals, and a colour: green from
// 25, red above 10, yellow below) and keeps the run's average. While `render` is on a small label
// pinned to the top left of the screen shows the reading over everything else.
// Reached through SingletonMono (made on first use, kept across scenes); the character screen's
// hidden developer button switches the label.
// Does not: change the target frame rate or drag its label about.

#include "game/core/SingletonMono.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

namespace rr {

class CheckFPS final : public SingletonMono<CheckFPS> {
    RR_COMPONENT(CheckFPS)
public:
    bool render = false;       ///< scene data; SetRender switches it with the label
    bool updateColor = true;
    std::int32_t fontSize = 36;  ///< reference-canvas pixels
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
    /// The label while it exists (made the first time the meter renders).
    engine::Text* label() const { return _label; }

protected:
    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Sample();
    void ShowLabel();

    float _sinceReading = 0.0f;
    engine::Text* _label = nullptr;
};

}  // namespace rr
