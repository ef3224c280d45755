#pragma once
// SpriteArt: one sprite the art command draws, and where it goes.

#include "tools/art/Picture.h"

#include <string>

namespace rr::tool {

struct SpriteArt {
    std::string folder;  ///< under the sprites folder: "ui" or "characteravatar"
    std::string name;    ///< the sprite's name: its file is <folder>/<name>.png
    Picture picture;
};

}  // namespace rr::tool
