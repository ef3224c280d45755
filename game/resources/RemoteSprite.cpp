#include "game/resources/RemoteSprite.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace rr {

std::shared_ptr<const RemoteSprite> RemoteSprite::Whole(std::shared_ptr<const engine::Sprite> texture) {
    auto sprite = std::make_shared<RemoteSprite>();
    sprite->width = texture->width();
    sprite->height = texture->height();
    sprite->picture = texture;
    sprite->texture = std::move(texture);
    return sprite;
}

std::shared_ptr<const RemoteSprite> RemoteSprite::CentredSquare(std::shared_ptr<const engine::Sprite> texture) {
    const int width = texture->width();
    const int height = texture->height();
    const int side = std::min(width, height);
    auto sprite = std::make_shared<RemoteSprite>();
    // Each half is truncated before the subtraction, so an odd difference leans the same way as
    // the texture's own centre.
    if (width > height)
        sprite->x = width / 2 - height / 2;
    else
        sprite->y = height / 2 - width / 2;
    sprite->width = side;
    sprite->height = side;
    // y counts from the bottom; the picture's rows run from the top.
    const int top = height - sprite->y - side;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4);
    const auto pixels = texture->pixels();
    for (int row = 0; row < side; ++row)
        std::memcpy(rgba.data() + static_cast<std::size_t>(row) * side * 4,
                    pixels.data() + (static_cast<std::size_t>(top + row) * width + sprite->x) * 4,
                    static_cast<std::size_t>(side) * 4);
    sprite->picture = std::make_shared<engine::Sprite>(texture->name(), side, side, std::move(rgba));
    sprite->texture = std::move(texture);
    return sprite;
}

}  // namespace rr
