/*
 * Derives folders from the link to the running program and tests candidates on disk. The asset
 * lookup returns the first candidate holding an AssetBundle folder, whereas the plugin list is
 * returned unchecked, so its entries may not exist.
 */
#include "engine/platform/ProgramPaths.h"

#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A folder holds the streaming assets when it has the asset archive's root in it.
bool HoldsAssets(const fs::path& folder) {
    // With an error code passed in, a missing or unreadable path yields false instead of an
    // exception.
    std::error_code ec;
    return fs::is_directory(folder / "AssetBundle", ec);
}

}  // namespace

std::optional<fs::path> ProgramFolder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) return std::nullopt;
    return program.parent_path();
}

std::optional<fs::path> ShippedAssetsFolder(const fs::path& programFolder) {
    // For /opt/game/bin this is /opt/game, so /opt/game/share/rhythm-runner is tried before
    // /opt/game/assets.
    const fs::path up = programFolder.parent_path();
    for (const fs::path& candidate : {up / "share" / "rhythm-runner", up / "assets"})
        if (HoldsAssets(candidate)) return candidate;
    return std::nullopt;
}

std::optional<fs::path> ShippedAssetsFolder() {
    const std::optional<fs::path> folder = ProgramFolder();
    return folder ? ShippedAssetsFolder(*folder) : std::nullopt;
}

std::vector<fs::path> PluginFolders(const fs::path& programFolder) {
    const fs::path up = programFolder.parent_path();
    return {programFolder / "plugins", up / "lib" / "rhythm-runner" / "plugins", up / "plugins"};
}

}  // namespace engine
