#pragma once
// JsonFileDatabase: the shipped JSON texts by name ("SongListJson", "CharListJson", "ShopListJson",
// "GachaListJson", "GameSettingJson"), from the archive "jsonfiles/configs".

#include "engine/assets/TextAsset.h"
#include "game/data/ResourceDatabase.h"

#include <memory>

namespace rr {

class JsonFileDatabase : public ResourceDatabase<engine::TextAsset> {
    RR_COMPONENT(JsonFileDatabase)

public:
    std::vector<std::string> ResourcePaths() const override { return {"jsonfiles/configs"}; }
};

}  // namespace rr
