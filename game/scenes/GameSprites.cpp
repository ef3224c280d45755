#include "game/scenes/GameSprites.h"

#include "engine/assets/Sprite.h"
#include "engine/core/Engine.h"
#include "game/data/SpriteDatabase.h"
#include "game/resources/AssetBundleSystem.h"
#include "game/resources/ResourceLoaderManager.h"

#include <utility>

namespace rr::scenes {

engine::SpriteSource GameSpriteSource(const std::filesystem::path& streamingAssets) {
    engine::SpriteSource folder =
        engine::SpriteFolderSource({streamingAssets / "AssetBundle" / "Android" / "sprites" / "ui"});
    return [folder = std::move(folder)](const std::string& name) -> std::shared_ptr<const engine::Sprite> {
        // A downloaded picture, by the name the picture cache gave it.
        if (name.starts_with(ResourceLoaderManager::kPictureNamePrefix))
            return ResourceLoaderManager::Instance().NamedPicture(name);
        // Looked up, not made: asked before the loading, there is no database yet.
        const auto* engine = engine::Engine::currentOrNull();
        if (engine)
            if (const auto* avatars = engine->FindObjectOfType<SpriteDatabase>(true))
                if (auto sprite = avatars->GetResource(name)) return sprite;
        if (auto sprite = folder(name)) return sprite;
        // Last, the shipped asset bundle's pictures (the cross promotion's offline ones).
        if (engine)
            if (const auto* bundles = engine->FindObjectOfType<AssetBundleSystem>(true))
                if (AssetBundle* bundle = bundles->bundle())
                    if (const BundleEntry* entry = bundle->Find(name); entry && entry->kind == BundleEntryKind::Texture)
                        return bundle->LoadTexture(name);
        return nullptr;
    };
}

}  // namespace rr::scenes
