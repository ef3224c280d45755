#pragma once
// ObjectTemplateDatabase: the object templates of the track (decorations, helpers, music notes,
// platforms) and of the runners, by name.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/data/ResourceDatabase.h"

namespace rr {

class ObjectTemplateDatabase : public ResourceDatabase<engine::GameObject> {
    RR_COMPONENT(ObjectTemplateDatabase)

public:
    std::vector<std::string> ResourcePaths() const override {
        return {"prefabs/mapelements/decorator", "prefabs/mapelements/helpers", "prefabs/mapelements/musicnote",
                "prefabs/mapelements/platform", "prefabs/players"};
    }
};

}  // namespace rr
