#include "game/data/ResourceDatabase.h"

#include "game/core/Print.h"

#include <filesystem>

namespace rr::detail {

std::string ArchiveFilePath(const engine::Engine& engine, const std::string& archivePath) {
    return (engine.streamingAssetsPath() / "AssetBundle" / "Android" / std::filesystem::path(archivePath))
        .make_preferred()
        .string();
}

engine::Routine OpenArchive(engine::Engine& engine, const std::string& archivePath,
                            std::shared_ptr<engine::ArchiveRequest>& archive) {
    archive = engine.assets().LoadArchive(archivePath);
    Print::LogColor("Loading AssetBundle from path: " + ArchiveFilePath(engine, archivePath), Print::C5::Blue);
    // Named: GCC 12 may destroy a temporary awaited object twice.
    engine::WaitUntil loaded = archive->untilDone();
    co_await loaded;
    if (archive->succeeded()) co_return;
    engine::Log::Error("Failed to load Asset Bundle");
    engine::Log::Error(archive->error());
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
