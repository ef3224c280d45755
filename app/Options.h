#pragma once
// The command line of rhythm-runner.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rr::app {

struct Options {
    bool headless = false;                  // --headless: no window even where there is a display
    bool verbose = false;                   // --verbose: the game's log on the console, not only in its file
    bool developer = false;                 // --developer: the developers' aids show in this run
    std::optional<std::uint32_t> seed;      // --seed N: repeatable random draws
    std::filesystem::path dataDir;          // --data-dir DIR: where player data is kept
    std::filesystem::path assetsDir;        // --assets-dir DIR: the shipped data
    std::optional<int> song;                // --song ID: make this catalogue song the current one
    std::string autopilot;                  // --autopilot MODE: perfect, idle, sloppy or keyboard ("" = the default)
    std::filesystem::path record;           // --record FILE: record the run's input
    std::string scene;                      // --scene NAME: a developer scene instead of the game
    std::optional<std::string> backendUrl;  // --backend URL: the local back end, over the start-up settings' one
    // The window
    int windowWidth = 540;                  // --window-size WxH: the window's size (window units)
    int windowHeight = 960;
    std::filesystem::path screenshot;       // --screenshot PATH: save the frame drawn at --at as a PNG
    double screenshotAt = 0.0;              // --at SECONDS: the song time of that frame
    bool exitAfterScreenshot = false;       // --exit-after-screenshot: quit once it is saved
    bool vsync = true;                      // --no-vsync: draw as fast as the machine allows
};

/// The exit status of a bad command line.
inline constexpr int kUsageError = 2;

/// Parses argv. Returns the exit code to end with when the program should stop now (0 after
/// --help or --version, kUsageError for a bad argument, 1 when no --assets-dir is given and no
/// shipped data is found beside the program; the message on standard error), or nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

/// The folder for player data: the option, else $XDG_DATA_HOME/rhythm-runner, else
/// ~/.local/share/rhythm-runner.
std::filesystem::path DefaultDataDir();

/// True when a window could be opened here (an X11 or Wayland display is set).
bool DisplayAvailable();

}  // namespace rr::app
