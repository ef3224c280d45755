/*
 * Hands the image's settings to a field visitor, fillAmount with a 0 to 1 range; uvRect is not
 * listed, so a visitor never sees it.
 */
#include "engine/ui/Image.h"

#include "engine/core/Fields.h"

namespace engine {
void Image::Fields(FieldVisitor& v) {
    v.Field("sprite", sprite);
    v.Color("color", color);
    v.Enum("fillMethod", fillMethod,
           {{"None", FillMethod::None}, {"Horizontal", FillMethod::Horizontal}, {"Radial360", FillMethod::Radial360}});
    v.Range("fillAmount", fillAmount, 0.0f, 1.0f);
    v.Field("raycastTarget", raycastTarget);
}

}  // namespace engine
