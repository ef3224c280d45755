#pragma once
// The user interface's sprites (folder "ui"): white or light grey shapes that the interface tints
// with its colour when it draws them.
//   Star 128 x 128      a chunky five-pointed star with a soft darker bevel inside its edge
//   StarEmpty 128       the star's outline
//   Light 256 x 256     soft rays from the centre, fading outward (the turning reward light)
//   Glow 128            a soft round spot
//   Circle 128          a disc
//   Panel 512 x 256     a rounded rectangle, lighter at the top (buttons and panels)
//   Gem 128             a faceted diamond in grey facets
//   Home, Pause, Replay 128   icons: a house, two bars, a circular arrow
//   Close, Video, Shop, Character, Settings, Lock, Play 128   icons: an X, a film camera with a
//                       play mark, a shopping bag, a head and shoulders, a gear, a padlock, a
//                       right-pointing triangle
//   WheelSegments, WheelPointer   the reward wheel (WheelSprites.h)

#include "tools/art/SpriteArt.h"

#include <vector>

namespace rr::tool {

std::vector<SpriteArt> UiSprites();

}  // namespace rr::tool
