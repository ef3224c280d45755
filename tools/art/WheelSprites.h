#pragma once
// The reward wheel's sprites (folder "ui"), light greys the wheel screen tints:
//   WheelSegments 512 x 512   a disc of eight segments in two alternating shades, segment 0
//                             centred straight up and the rest clockwise every 45 degrees, thin
//                             spokes between them and a darker rim with studs
//   WheelPointer 128 x 160    a rounded pointer aiming straight down, with a round cap on top
// Does not: draw the labels (the screen's texts do).

#include "tools/art/SpriteArt.h"

#include <vector>

namespace rr::tool {

std::vector<SpriteArt> WheelSprites();

}  // namespace rr::tool
