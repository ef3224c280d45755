#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdlib>

#ifndef RR_ASSETS_DIR
#define RR_ASSETS_DIR "assets"
#endif

namespace rr::app {

std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
    CLI::App cli{"Rhythm Runner: land on the beat, catch the notes.\n"
                 "With no display (or with --headless) the autopilot plays and a summary is printed."};
    cli.add_flag("--headless", out.headless, "Run without a window, even where there is a display");
    cli.add_flag("--verbose", out.verbose, "Show the game's log on the console (it always goes to rhythm-runner.log in the data folder)");
    std::uint32_t seed = 0;
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random generator, for repeatable runs");
    std::string dataDir;
    cli.add_option("--data-dir", dataDir, "Folder for player data (default: $XDG_DATA_HOME/rhythm-runner)");
    std::string assetsDir;
    cli.add_option("--assets-dir", assetsDir, "Folder of the shipped game data")->check(CLI::ExistingDirectory);
    int song = 0;
    auto* songOption = cli.add_option("--song", song, "Play this catalogue song (its ID), making it the current song");
    cli.add_option("--autopilot", out.autopilot, "Let the autopilot play: perfect, idle or sloppy (headless: perfect)")
        ->check(CLI::IsMember({"perfect", "idle", "sloppy"}));
    std::string record;
    cli.add_option("--record", record, "Record the input of the run to this file (replay it with rr-tool simulate --replay)");
    cli.add_option("--scene", out.scene, "Open a developer scene instead of the game: SampleReadContents")
        ->check(CLI::IsMember({"SampleReadContents"}));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (*seedOption) out.seed = seed;
    if (*songOption) out.song = song;
    if (!record.empty()) out.record = record;
    out.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    out.assetsDir = assetsDir.empty() ? std::filesystem::path(RR_ASSETS_DIR) : std::filesystem::path(assetsDir);
    return std::nullopt;
}

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "rhythm-runner";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "rhythm-runner";
    return std::filesystem::current_path() / "rhythm-runner-data";
}

bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace rr::app
