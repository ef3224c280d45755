#pragma once
// IconSprites: the game's application icon (the desktop entry's, the window's), drawn from code at
// the sizes desktops look for: a night sky in a rounded square, platforms rising to the right, the
// runner in mid-jump over them and a note at the top of its arc.

#include "tools/art/SpriteArt.h"

#include <vector>

namespace rr::tool {

/// The icon at each size, folder "<N>x<N>", name "rhythm-runner".
std::vector<SpriteArt> IconSprites();

}  // namespace rr::tool
