#include "engine/ui/UiComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {
namespace {

void ReadVec2(ComponentFields& f, std::string_view key, glm::vec2& out) {
    const nlohmann::json* v = f.Member(key);
    if (!v) return;
    if (!v->is_array() || v->size() != 2) f.Fail(key, "must be a list of 2 numbers");
    glm::vec2 value;
    for (std::size_t i = 0; i < 2; ++i) {
        const nlohmann::json& item = (*v)[i];
        if (!item.is_number()) f.Fail(key, "must be a list of 2 numbers");
        const double d = item.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            f.Fail(key, "must be a list of 2 numbers");
        value[static_cast<int>(i)] = static_cast<float>(d);
    }
    out = value;
}

}  // namespace

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>([](RectTransform& c, ComponentFields& f) {
        ReadVec2(f, "anchorMin", c.anchorMin);
        ReadVec2(f, "anchorMax", c.anchorMax);
        ReadVec2(f, "pivot", c.pivot);
        ReadVec2(f, "anchoredPosition", c.anchoredPosition);
        ReadVec2(f, "sizeDelta", c.sizeDelta);
        // Where the anchors meet, sizeDelta is the whole size.
        if ((c.anchorMin.x == c.anchorMax.x && c.sizeDelta.x < 0.0f) ||
            (c.anchorMin.y == c.anchorMax.y && c.sizeDelta.y < 0.0f))
            f.Fail("sizeDelta", "must not be negative where the anchors meet");
    });

    registry.Register<Image>([](Image& c, ComponentFields& f) {
        f.Read("sprite", c.sprite);
        f.ReadColor("color", c.color);
        f.ReadEnum("fillMethod", c.fillMethod,
                   {{"None", Image::FillMethod::None},
                    {"Horizontal", Image::FillMethod::Horizontal},
                    {"Radial360", Image::FillMethod::Radial360}});
        f.ReadInRange("fillAmount", c.fillAmount, 0.0f, 1.0f);
        f.Read("raycastTarget", c.raycastTarget);
    });

    registry.Register<Text>([](Text& c, ComponentFields& f) {
        f.Read("text", c.text);
        f.Read("fontSize", c.fontSize);
        if (!(c.fontSize > 0.0f && c.fontSize <= 1000.0f)) f.Fail("fontSize", "must be above 0 and at most 1000");
        f.ReadColor("color", c.color);
        f.ReadEnum("alignment", c.alignment,
                   {{"Left", Text::Alignment::Left}, {"Center", Text::Alignment::Center}, {"Right", Text::Alignment::Right}});
        f.Read("bold", c.bold);
        f.Read("shadow", c.shadow);
    });

    registry.Register<Slider>([](Slider& c, ComponentFields& f) {
        f.Read("minValue", c.minValue);
        f.Read("maxValue", c.maxValue);
        if (c.maxValue < c.minValue) f.Fail("maxValue", "must not be below minValue");
        float value = c.value();
        f.Read("value", value);
        c.setValue(value);
        f.ReadColor("backgroundColor", c.backgroundColor);
        f.ReadColor("fillColor", c.fillColor);
    });

    registry.Register<Button>([](Button& c, ComponentFields& f) { f.Read("interactable", c.interactable); });

    registry.Register<CanvasGroup>([](CanvasGroup& c, ComponentFields& f) {
        f.ReadInRange("alpha", c.alpha, 0.0f, 1.0f);
        f.Read("interactable", c.interactable);
        f.Read("blocksRaycasts", c.blocksRaycasts);
    });
}

}  // namespace engine
