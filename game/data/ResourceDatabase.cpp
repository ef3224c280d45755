#include "game/data/ResourceDatabase.h"

#include "game/core/Print.h"

#include <filesystem>

namespace rr::detail {

std::string ArchiveFilePath(const engine::Engine& engine, const std::string& archivePath) {
    return (engine.streamingAssetsPath() / "AssetBundle" / "Android" / std::filesystem::path(archivePath))
        .make_preferred()
        .string();
}

void LogLoadingArchive(const std::string& filePath) {
    Print::LogColor("Loading AssetBundle from path: " + filePath, Print::C5::Blue);
}

void LogArchiveFailure(const engine::AssetRequest& request) {
    engine::Log::Error("Failed to load Asset Bundle");
    engine::Log::Error(request.error());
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
