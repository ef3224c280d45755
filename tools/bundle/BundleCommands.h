#pragma once
// rr-tool bundle ...: the game's asset-bundle files (game/resources/AssetBundle.h).
//   bundle pack DIR --out FILE
//       packs every file of DIR and its sub-folders: "*.png" as a texture (it must decode),
//       "*.json" as a JSON text (it must parse); the entry's name is the path under DIR without
//       the ending ("promo/Gem.png" is "promo/Gem"). Any other file, two files of one name, or a
//       bad picture or text stops the command before FILE is touched. Files whose name starts
//       with '.' are left out. The same folder always packs to the same bytes.
//   bundle list FILE
//       prints each entry as name, kind (texture or json) and size in bytes, separated by tabs;
//       a truncated or malformed file is refused with what is wrong.
// The shipped bundle is made with
//   rr-tool bundle pack tools/bundle/shipped --out assets/AssetBundles/AssetBundles

#include "tools/Tool.h"

#include <functional>

namespace rr::tool {

void AddBundleCommands(CLI::App& app, std::function<void()>& command, Streams streams);

}  // namespace rr::tool
