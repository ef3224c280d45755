/*
 * Reads a family's file into a temporary template, copies that under the parent and destroys the
 * template, so each call reads the file again.
 */
#include "game/scenes/ScreenTemplates.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplateReader.h"
#include "engine/core/Engine.h"

namespace rr::scenes {

engine::GameObject& CopyScreens(std::string_view family, engine::Transform* parent,
                                const std::function<void(engine::GameObject&)>& prepare) {
    engine::Engine& engine = engine::Engine::current();
    const std::filesystem::path file = engine.streamingAssetsPath() / "AssetBundle" / "Android" / "prefabs" / "screens" /
                                       (std::string(family) + ".prefab.json");
    engine::GameObject& read = engine::LoadObjectTemplateFile(file, std::string(family), engine.assets().components());
    // Must run before Instantiate, so that the copy is made from what the callback has set.
    if (prepare) prepare(read);
    engine::GameObject& copy = engine::Instantiate(read, parent);
    copy.setName(read.name());
    // Destroyed last, since both the copy and its name are taken from it.
    engine::Destroy(read);
    return copy;
}

}  // namespace rr::scenes
