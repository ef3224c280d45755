#include "game/devtools/CheckFPS.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>

namespace rr {

void CheckFPS::Fields(engine::FieldVisitor& v) {
    v.Field("render", render);
    v.Field("updateColor", updateColor);
    v.Range("fontSize", fontSize, 1, 1000);
    v.Range("frequency", frequency, 0.01f, 60.0f);
    v.Range("nbDecimal", nbDecimal, 0, 10);
    v.Internal("_label", _label);
}

void CheckFPS::Start() { ShowLabel(); }

void CheckFPS::SetRender(bool on) {
    render = on;
    ShowLabel();
}

void CheckFPS::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (dt > 0.0f) {
        accum += engine::Time::timeScale() / dt;
        ++frames;
    }
    _sinceReading += dt;
    if (_sinceReading >= frequency) {
        _sinceReading = 0.0f;
        Sample();
    }
}

void CheckFPS::Sample() {
    if (frames == 0) return;
    const float reading = accum / static_cast<float>(frames);
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(nbDecimal, 0, 10), static_cast<double>(reading));
    sFPS = text;
    color = reading >= 25.0f ? glm::vec4(0, 1, 0, 1) : reading > 10.0f ? glm::vec4(1, 0, 0, 1) : glm::vec4(1, 1, 0, 1);
    totalFPS += reading;
    ++totalFrame;
    accum = 0.0f;
    frames = 0;
    if (_label) {
        _label->text = sFPS + " FPS";
        _label->color = updateColor ? color : glm::vec4(1.0f);
    }
}

void CheckFPS::ShowLabel() {
    if (!render && !_label) return;
    if (!_label) {
        // A root of its own (this object has no rectangle), drawn after the screens made before it.
        engine::GameObject& object = engine::GameObject::Create("FrameRateLabel", &transform());
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 1.0f};
        rect.anchoredPosition = {24.0f, -24.0f};
        rect.sizeDelta = {260.0f, 60.0f};
        _label = &object.AddComponent<engine::Text>();
        _label->alignment = engine::Text::Alignment::Left;
        _label->text = (sFPS.empty() ? std::string("--") : sFPS) + " FPS";
    }
    _label->fontSize = static_cast<float>(fontSize);
    _label->gameObject().SetActive(render);
}

}  // namespace rr
