#include "game/scenes/GameSprites.h"

#include "engine/assets/Sprite.h"
#include "engine/core/Engine.h"
#include "game/data/SpriteDatabase.h"

#include <utility>

namespace rr::scenes {

engine::SpriteSource GameSpriteSource(const std::filesystem::path& streamingAssets) {
    engine::SpriteSource folder =
        engine::SpriteFolderSource({streamingAssets / "AssetBundle" / "Android" / "sprites" / "ui"});
    return [folder = std::move(folder)](const std::string& name) -> std::shared_ptr<const engine::Sprite> {
        // Looked up, not made: asked before the loading, there is no database yet.
        if (const auto* engine = engine::Engine::currentOrNull())
            if (const auto* avatars = engine->FindObjectOfType<SpriteDatabase>(true))
                if (auto sprite = avatars->GetResource(name)) return sprite;
        return folder(name);
    };
}

}  // namespace rr::scenes
