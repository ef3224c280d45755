/*
 * Brings up just enough of the game to hold a track. The constructor registers the components and
 * then loads both databases by running engine frames; the Load methods look names up in those
 * databases through callbacks, and Build moves a setting and a theme into the rig before wiring a
 * generator to them. The game objects made here belong to the engine and the rig keeps plain
 * pointers to their components, while the setting and theme are its own.
 */
#include "game/devtools/TrackRig.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/io/FileBytes.h"
#include "engine/io/JsonNesting.h"
#include "game/data/AnimationDatabase.h"
#include "game/data/ObjectTemplateDatabase.h"
#include "game/gameplay/MapGenerator.h"
#include "game/gameplay/MapSettingLoader.h"
#include "game/song/TextSongData.h"
#include "game/scenes/GameComponents.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <system_error>

namespace rr {
namespace {

std::string ReadText(const std::filesystem::path& file, const std::string& what) {
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be checked is reported as not
    // there too.
    if (!std::filesystem::exists(file, ec)) throw std::runtime_error(file.string() + ": no " + what + " there");
    std::string text;
    try {
        text = engine::ReadFileBytes(file, MapSettingLoader::kMaxFileBytes);
    } catch (const engine::FileReadError& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    // Checked before the text goes to a JSON parser.
    if (const auto problem = engine::JsonNestingProblem(text))
        throw std::runtime_error(file.string() + ": the " + what + " is " + *problem);
    return text;
}

template <class Database>
Database& LoadDatabase(engine::Engine& engine, const char* name, int maxFrames) {
    Database& database = engine::GameObject::Create(name).AddComponent<Database>();
    bool done = false;
    // If the callback runs at once, the loop below runs no frame.
    database.DoStuff([&done](IDependency&) { done = true; });
    // Every read started in a frame is finished before the next, so a run takes the same frames.
    for (int frame = 0; !done && frame < maxFrames; ++frame) {
        engine.assets().WaitForWorkers();
        engine.RunFrame();
    }
    if (!done) throw std::runtime_error(std::string(name) + ": the archives did not load (see the log)");
    return database;
}

}  // namespace

TrackRig::TrackRig(engine::Engine& engine, int maxFrames) : engine_(engine) {
    scenes::RegisterGameComponents(engine.assets().components());
    templates_ = &LoadDatabase<ObjectTemplateDatabase>(engine, "ObjectTemplateDatabase", maxFrames);
    animations_ = &LoadDatabase<AnimationDatabase>(engine, "AnimationDatabase", maxFrames);
}

MapSetting TrackRig::LoadMapSetting(const std::filesystem::path& file) const {
    const std::string text = ReadText(file, "map setting");
    AssetLookup lookup;
    lookup.animationClip = [this](const std::string& name) { return animations_->GetResource(name); };
    lookup.objectTemplate = [this](const std::string& name) { return templates_->GetResource(name); };
    const std::string name = file.stem().string();
    // With exceptions off, bad text gives a discarded value, which is not an object and so takes
    // the branch below.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    // Text that is not a JSON object goes to the loader, which says what is wrong with it.
    if (!json.is_object()) return MapSettingLoader::LoadMapSetting(std::string_view(text), name, lookup);
    // The song comes from the caller and the track needs no audio.
    json.erase("music");
    // Erasing an absent key does nothing, but on a value that is not an object it would throw,
    // hence the check above.
    json.erase("songData");
    return MapSettingLoader::LoadMapSetting(json, name, lookup);
}

ThemeSetting TrackRig::LoadTheme(const std::string& name) const {
    AssetLookup lookup;
    lookup.objectTemplate = [this](const std::string& n) { return templates_->GetResource(n); };
    return MapSettingLoader::LoadShippedTheme(engine_.streamingAssetsPath(), name, lookup);
}

MapGenerator& TrackRig::Build(std::string_view songText, MapSetting setting, ThemeSetting theme, float endTimePadding) {
    // The generator gets raw pointers to these two, so they must outlive it; a later Build
    // replaces them, after which the earlier generator must not be used.
    setting_ = std::make_unique<MapSetting>(std::move(setting));
    theme_ = std::make_unique<ThemeSetting>(std::move(theme));
    // One song object serves every Build; a later call loads its text into the same one.
    if (!song_) song_ = &engine::GameObject::Create("SongData").AddComponent<TextSongData>();
    song_->LoadSong(songText);

    MapGenerator& generator = engine::GameObject::Create("MapGenerator").AddComponent<MapGenerator>();
    generator.setting = setting_.get();
    generator.themeSetting = theme_.get();
    generator.endTimePadding = endTimePadding;
    generator.objectTemplates = templates_;
    generator.beginTriggerTemplate = templates_->GetResource("BeginTrigger");
    generator.winTriggerTemplate = templates_->GetResource("WinTrigger");
    generator.stopTriggerTemplate = templates_->GetResource("StopTrigger");
    // Called once the setting, theme and trigger templates are assigned, so the pools are made by
    // a fully wired generator.
    generator.SetupPool();
    generator_ = &generator;
    return generator;
}

}  // namespace rr
