#pragma once
// DebugLabel: a line of text floating over a track piece in debug builds of a level (a music note's
// id); the renderer draws it when its object is shown.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

namespace rr {

class DebugLabel final : public engine::Component {
    RR_COMPONENT(DebugLabel)
public:
    void Fields(engine::FieldVisitor& v) override {
    v.Field("text", text);
    }
    std::string text;
};

}  // namespace rr
