#pragma once
// ScrollPattern: an endlessly scrolling background pattern: every frame the picture shown by the
// image on its object moves vertically by scrollSpeed texture heights per second, back to 0 once it
// has moved a whole height either way.
// Does not: tile the picture (the picture itself must repeat seamlessly) or scroll sideways.

#include "engine/core/Component.h"

namespace engine {
class Image;
}

namespace rr {

class ScrollPattern final : public engine::Component {
    RR_COMPONENT(ScrollPattern)
public:
    float scrollSpeed = -0.2f;  ///< texture heights per second

protected:
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;

private:
    engine::Image* _rawImage = nullptr;  ///< on its own object
};

}  // namespace rr
