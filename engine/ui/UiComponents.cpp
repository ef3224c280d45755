/*
 * Enters the user-interface components in the registry, so that object templates can name them;
 * only the slider brings a reader of its own.
 */
#include "engine/ui/UiComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Slider>([](Slider& c, ComponentFields& f) {
        // After the range: setValue keeps the value inside it.
        float value = c.value();
        f.Read("value", value);
        // With a range of 0 to 10, a value of 15 ends as 10.
        c.setValue(value);
    });
    registry.Register<Button>();
    registry.Register<CanvasGroup>();
    registry.Register<RectMask>();
    registry.Register<ScrollList>();
}

}  // namespace engine
