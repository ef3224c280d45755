#pragma once
// The cross promotion's fallback pictures, shown while a promotion's own picture loads and when it
// cannot be had: three square 256 x 256 game covers in their own colours, each a sky gradient with
// a runner's path of platforms and a note, so they read as games of ours at a glance.
//   PromoFallback1  a dusk sky, orange platforms
//   PromoFallback2  a night sky, teal platforms
//   PromoFallback3  a dawn sky, violet platforms
// Does not: draw any title or text (the promotion shows its title beside the picture).

#include "tools/art/SpriteArt.h"

#include <vector>

namespace rr::tool {

/// The pictures, folder "promotions".
std::vector<SpriteArt> PromotionSprites();

}  // namespace rr::tool
