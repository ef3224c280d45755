#pragma once
// Text: a user-interface label. It holds the text to show; drawing it is the renderer's job.
// Does not: lay out, wrap or measure the text.

#include "engine/core/Component.h"

#include <string>

namespace engine {

class Text final : public Component {
    RR_COMPONENT(Text)
public:
    std::string text;
};

}  // namespace engine
