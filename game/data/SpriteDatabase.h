#pragma once
// SpriteDatabase: the characters' avatar sprites by name, from "sprites/characteravatar".

#include "engine/assets/Sprite.h"
#include "game/data/ResourceDatabase.h"

#include <memory>

namespace rr {

class SpriteDatabase : public ResourceDatabase<engine::Sprite> {
    RR_COMPONENT(SpriteDatabase)

public:
    std::vector<std::string> ResourcePaths() const override { return {"sprites/characteravatar"}; }
};

}  // namespace rr
