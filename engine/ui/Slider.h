#pragma once
// Slider: a bar that shows a value between minValue and maxValue: a background and a fill that
// covers the value's fraction of it, drawn with the colours given here.
// Does not: take drags (the game's bars only show progress).

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <glm/glm.hpp>

namespace engine {

class Slider final : public Component {
    RR_COMPONENT(Slider)
public:
    void Fields(FieldVisitor& v) override;
    Slider() = default;
    Slider(const Slider& other);  // copies the settings; onValueChanged starts without listeners

    float minValue = 0.0f;
    float maxValue = 1.0f;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 0.35f};
    glm::vec4 fillColor{1.0f};

    float value() const { return value_; }
    /// Clamps into [minValue, maxValue] (a NaN reads as minValue); raises onValueChanged when the
    /// value changes.
    void setValue(float v);
    /// The fill's fraction of the bar, 0 to 1.
    float normalizedValue() const;
    Event<float> onValueChanged;

private:
    float value_ = 0.0f;
};

}  // namespace engine
