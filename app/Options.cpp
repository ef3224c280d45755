#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cstdio>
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
    std::string windowSize;
    cli.add_option("--window-size", windowSize, "Size of the window, WIDTHxHEIGHT (default 540x960)");
    std::string screenshot;
    auto* screenshotOption =
        cli.add_option("--screenshot", screenshot, "Save the frame drawn at the song time --at as a PNG file (implies the perfect autopilot unless --autopilot says otherwise)");
    cli.add_option("--at", out.screenshotAt, "Song time in seconds of the --screenshot frame (default 0: the level as it opens)")
        ->check(CLI::Range(0.0, 3600.0));
    cli.add_flag("--exit-after-screenshot", out.exitAfterScreenshot, "Quit once the --screenshot is saved");
    bool noVsync = false;
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display between frames");
    try {
        cli.parse(argc, argv);
        if (!windowSize.empty()) {
            int w = 0, h = 0;
            char x = 0, rest = 0;
            if (std::sscanf(windowSize.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 64 ||
                h < 64 || w > 8192 || h > 8192)
                throw CLI::ValidationError("--window-size", "must be WIDTHxHEIGHT, each 64 to 8192: " + windowSize);
            out.windowWidth = w;
            out.windowHeight = h;
        }
        if (*screenshotOption && screenshot.empty()) throw CLI::ValidationError("--screenshot", "needs a file name");
        if (out.exitAfterScreenshot && screenshot.empty())
            throw CLI::ValidationError("--exit-after-screenshot", "needs --screenshot PATH");
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (*seedOption) out.seed = seed;
    if (*songOption) out.song = song;
    if (!record.empty()) out.record = record;
    if (!screenshot.empty()) out.screenshot = screenshot;
    out.vsync = !noVsync;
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
