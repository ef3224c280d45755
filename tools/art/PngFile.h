#pragma once
// A rendered image as the bytes of a PNG file (stb_image_write: RGBA, 8 bits a channel).

#include "tools/art/Picture.h"

#include <string>

namespace rr::tool {

/// The PNG file of `image`; ToolError when it cannot be encoded.
std::string EncodePng(const Image& image);

}  // namespace rr::tool
