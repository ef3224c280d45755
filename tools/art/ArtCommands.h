#pragma once
// rr-tool art ...: the game's own pictures, drawn by code.
//   art sprites --out DIR [--only NAME] [--assets-dir DIR]
//       draws the interface sprites into DIR/ui/ (UiSprites.h) and the characters' avatars into
//       DIR/characteravatar/ (AvatarSprites.h; the characters and their colours come from the
//       catalogue and runner templates of the streaming-assets folder) as PNG files; --only draws
//       the one sprite of that name. Every sprite is drawn before any file is written, and each
//       file is replaced only once complete; a file that already holds the same bytes is left
//       alone. The same data always gives the same bytes.
//   art promotions --out DIR
//       draws the cross promotion's fallback pictures (PromotionSprites.h) into DIR as PNG files,
//       written as the sprites are.
// The committed sprites are made with
//   rr-tool art sprites --out assets/AssetBundle/Android/sprites --assets-dir assets

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddArtCommands(CLI::App& app, std::function<void()>& command, Streams streams);

}  // namespace rr::tool
