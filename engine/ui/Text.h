#pragma once
// Text: a user-interface label: the text, its size on the reference canvas, colour and alignment in
// its rectangle. Lines break at '\n'; a line too wide for the rectangle is shrunk to fit. Drawing and
// measuring are the renderer's job (DejaVu Sans, bold or book).
// Does not: wrap words or mix styles within one label.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

class Text final : public Component {
    RR_COMPONENT(Text)
public:
    void Fields(FieldVisitor& v) override;
    enum class Alignment { Left, Center, Right };

    std::string text;
    float fontSize = 64.0f;        ///< line height in reference-canvas pixels
    glm::vec4 color{1.0f};         ///< linear, each 0 to 1
    Alignment alignment = Alignment::Center;  ///< horizontally; lines are always centred vertically
    bool bold = true;
    bool shadow = true;            ///< a soft dark copy underneath, so light text reads on any sky
};

}  // namespace engine
