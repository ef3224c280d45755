#include "game/scenes/ScreenTemplates.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/ObjectTemplateReader.h"
#include "engine/core/AssetError.h"
#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace rr::scenes {

engine::GameObject& CopyScreens(std::string_view family, engine::Transform* parent,
                                const std::function<void(engine::GameObject&)>& prepare) {
    engine::Engine& engine = engine::Engine::current();
    const std::filesystem::path file = engine.streamingAssetsPath() / "AssetBundle" / "Android" / "prefabs" / "screens" /
                                       (std::string(family) + ".prefab.json");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw engine::AssetError(file.string() + ": the screens \"" + std::string(family) + "\" cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw engine::AssetError(file.string() + ": " + e.what());
    }
    engine::GameObject& read =
        engine::BuildObjectTemplate(document, std::string(family), file.string(), engine.assets().components());
    if (prepare) prepare(read);
    engine::GameObject& copy = engine::Instantiate(read, parent);
    copy.setName(read.name());
    engine::Destroy(read);
    return copy;
}

}  // namespace rr::scenes
