#pragma once
// A character of the catalogue: its ID, the object template of its runner and its avatar sprite.

#include "game/data/AContent.h"

namespace rr {

class CharacterContent : public AContent {
public:
    std::int32_t characterID = 0;
    std::string prefabName;     ///< the runner's template in the object-template database
    std::string avatarName;     ///< the avatar in the sprite database
    std::string characterName;  ///< not used by the game

    std::string GetContentID() const override { return "Character-" + std::to_string(characterID); }
    std::string_view className() const override { return "CharacterContent"; }
    void WriteJson(nlohmann::json& out) const override;
    static CharacterContent FromJson(const nlohmann::json& in);
};

}  // namespace rr
