#include "engine/ui/Slider.h"

#include "engine/core/Fields.h"

#include <algorithm>
#include <cmath>

namespace engine {

Slider::Slider(const Slider& other)
    : Component(other),
      minValue(other.minValue),
      maxValue(other.maxValue),
      backgroundColor(other.backgroundColor),
      fillColor(other.fillColor),
      value_(other.value_) {}

void Slider::setValue(float v) {
    // A NaN (say 0 / 0 from a caller) would slip through the clamp; it reads as the bottom.
    if (std::isnan(v)) v = minValue;
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    v = std::clamp(v, low, high);
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    if (span == 0.0f) return 0.0f;
    return std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

// The value is set through setValue (clamped to the range): see RegisterUiComponents.
void Slider::Fields(FieldVisitor& v) {
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Check(maxValue >= minValue, "maxValue", "must not be below minValue");
    v.Color("backgroundColor", backgroundColor);
    v.Color("fillColor", fillColor);
}

}  // namespace engine
