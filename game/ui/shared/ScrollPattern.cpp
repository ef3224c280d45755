/*
 * Start looks up the image once and Update shifts its picture each frame; without an image it does
 * nothing.
 */
#include "game/ui/shared/ScrollPattern.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace rr {

void ScrollPattern::Start() { _rawImage = gameObject().GetComponent<engine::Image>(); }

void ScrollPattern::Update() {
    if (!_rawImage) return;
    glm::vec4& uv = _rawImage->uvRect;
    uv.y += scrollSpeed * engine::Time::deltaTime();
    // Both ends are tested as the speed may have either sign; at -0.2 a round takes 5 seconds.
    if (uv.y <= -1.0f || uv.y >= 1.0f) uv.y = 0.0f;
}

void ScrollPattern::Fields(engine::FieldVisitor& v) {
    v.Range("scrollSpeed", scrollSpeed, -100.0f, 100.0f);
    v.Internal("rawImage", _rawImage);
}

}  // namespace rr
