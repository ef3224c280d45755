#pragma once
// SpriteRenderer: a flat quad in its object's xy plane, centred on the object and facing -z, showing
// a sprite tinted by a colour (or the plain colour when no sprite is named). Fades work through the
// colour's alpha.
// Does not: load the sprite (the renderer looks the name up) or keep the picture's aspect ratio.

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {

class SpriteRenderer final : public Component {
    RR_COMPONENT(SpriteRenderer)
public:
    void Fields(FieldVisitor& v) override;
    glm::vec2 size{1.0f};    ///< width and height in the object's units (before its scale)
    glm::vec4 color{1.0f};   ///< linear red, green, blue, alpha, each 0 to 1
    std::string sprite;      ///< name of the sprite asset; empty: plain colour

    /// The quad's box through the object's localToWorldMatrix.
    Bounds worldBounds() const;
};

}  // namespace engine
