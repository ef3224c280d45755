/*
 * Hands a label's settings to a field visitor under the names templates use.
 */
#include "engine/ui/Text.h"

#include "engine/core/Fields.h"

namespace engine {
void Text::Fields(FieldVisitor& v) {
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    // A NaN size fails this check too, since it compares false.
    v.Check(fontSize > 0.0f && fontSize <= 1000.0f, "fontSize", "must be above 0 and at most 1000");
    v.Color("color", color);
    v.Enum("alignment", alignment, {{"Left", Alignment::Left}, {"Center", Alignment::Center}, {"Right", Alignment::Right}});
    v.Field("bold", bold);
    v.Field("shadow", shadow);
}

}  // namespace engine
