#pragma once
// RemoteSprite: a sprite made from a downloaded texture: the rectangle of the texture it shows
// (x, y from the texture's bottom-left corner, as sprite rectangles are given), its pivot as a
// fraction of that rectangle, and the rectangle's pixels as a picture the renderer can draw.
// Does not: own the texture alone (the texture cache shares it).

#include "engine/assets/Sprite.h"

#include <memory>

namespace rr {

struct RemoteSprite {
    std::shared_ptr<const engine::Sprite> texture;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    std::shared_ptr<const engine::Sprite> picture;  ///< the rectangle's pixels

    /// The whole texture, pivot at the centre.
    static std::shared_ptr<const RemoteSprite> Whole(std::shared_ptr<const engine::Sprite> texture);
    /// The centred square of side min(width, height), pivot at the centre.
    static std::shared_ptr<const RemoteSprite> CentredSquare(std::shared_ptr<const engine::Sprite> texture);
};

}  // namespace rr
