#pragma once
// ProgramPaths: where a program of ours finds what ships with it, worked out from where the program
// itself is, never from a path compiled in. Two layouts are known:
//   installed:  PREFIX/bin/PROGRAM, PREFIX/share/rhythm-runner (the streaming assets),
//               PREFIX/lib/rhythm-runner/plugins
//   build tree: build/<preset>/<folder>/PROGRAM, build/<preset>/assets, build/<preset>/plugins
// Does not: look at the current folder or the environment (the command lines' --assets-dir does).

#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

/// The folder of the running program (/proc/self/exe), or nothing where it cannot be read.
std::optional<std::filesystem::path> ProgramFolder();

/// The streaming-assets folder for a program in `programFolder`: the installed one when it is
/// there, else the build tree's; nothing when neither exists.
std::optional<std::filesystem::path> ShippedAssetsFolder(const std::filesystem::path& programFolder);
/// The same for the running program.
std::optional<std::filesystem::path> ShippedAssetsFolder();

/// The folders native plugins are looked for in, for a program in `programFolder`, in order:
/// beside it (plugins/), the installed plugin folder and the build tree's.
std::vector<std::filesystem::path> PluginFolders(const std::filesystem::path& programFolder);

}  // namespace engine
