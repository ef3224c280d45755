#pragma once
// The sprites the game's screens and track show, by name, for the renderer: a character's avatar
// from the sprite database the loading filled (the pictures are not read twice), anything else (the
// interface and the effects) from sprites/ui of the streaming assets, then from the shipped asset
// bundle; a downloaded picture by the name the picture cache gave it ("remote:" and its URL).

#include "engine/render/SpriteSource.h"

#include <filesystem>

namespace rr::scenes {

engine::SpriteSource GameSpriteSource(const std::filesystem::path& streamingAssets);

}  // namespace rr::scenes
