/*
 * The untemplated steps of ResourceDatabase's loading routine, which starts each archive here,
 * waits, checks the outcome here and, once the assets are in, logs their names.
 */
#include "game/data/ResourceDatabase.h"

#include "game/core/Print.h"

#include <filesystem>

namespace rr::detail {

std::string ArchiveFilePath(const engine::Engine& engine, const std::string& archivePath) {
    // "sprites/characteravatar" ends up as AssetBundle/Android/sprites/characteravatar under the
    // streaming-assets folder, with the platform's own separators.
    return (engine.streamingAssetsPath() / "AssetBundle" / "Android" / std::filesystem::path(archivePath))
        .make_preferred()
        .string();
}

std::shared_ptr<engine::ArchiveRequest> StartArchive(engine::Engine& engine, const std::string& archivePath) {
    std::shared_ptr<engine::ArchiveRequest> archive = engine.assets().LoadArchive(archivePath);
    // The full path serves the log alone; the store is given archivePath as it stands.
    Print::LogColor("Loading AssetBundle from path: " + ArchiveFilePath(engine, archivePath), Print::C5::Blue);
    return archive;
}

bool ArchiveLoaded(const engine::ArchiveRequest& archive) {
    if (archive.succeeded()) return true;
    engine::Log::Error("Failed to load Asset Bundle");
    engine::Log::Error(archive.error());
    return false;
}

void LogLoaded(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += '\n';
        text += "Loaded ";
        text += name;
    }
    Print::LogColor(text, "grey");
}

}  // namespace rr::detail
