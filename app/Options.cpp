/*
 * Turns the command line and a few environment variables into an Options value, or into an exit
 * code when the program should stop. Flags and fixed choices are written straight into the result
 * by the CLI library. Other values are read as text first, and those with a format or range are
 * checked by hand after parsing, where a failed check throws the library's own error type so that
 * one handler reports them all. Folders are settled last, once the arguments are known to be good.
 * When an exit code is returned the result may be half filled.
 */
#include "app/Options.h"

#include "engine/net/HttpClient.h"
#include "engine/platform/ProgramPaths.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace rr::app {
namespace {

// A whole decimal number of the type, nothing before or after it; none for anything else.
template <class T>
std::optional<T> WholeNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    // from_chars skips no white space and reports overflow, and ptr must reach the end: as a
    // 32-bit unsigned number "12" gives 12, while " 12", "12a", "-1" and "4294967296" give none.
    // As an int, "-1" is accepted.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || text.front() == '+' || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& out) {
    CLI::App cli{"Rhythm Runner: land on the beat, catch the notes.\n"
                 "With no display (or with --headless) the autopilot plays and a summary is printed."};
    cli.add_flag("--headless", out.headless, "Run without a window, even where there is a display");
    cli.add_flag("--verbose", out.verbose, "Show the game's log on the console (it always goes to rhythm-runner.log in the data folder)");
    cli.add_flag("--developer", out.developer,
                 "Show the developers' aids in this run (the level's jump to a note, the frame-rate meter)");
    // Read as text so that the check after parsing can name the allowed range in its message.
    std::string seed;
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the random generator, for repeatable runs (0 to 4294967295)");
    std::string dataDir;
    auto* dataDirOption = cli.add_option("--data-dir", dataDir, "Folder for player data (default: $XDG_DATA_HOME/rhythm-runner)");
    std::string assetsDir;
    cli.add_option("--assets-dir", assetsDir,
                   "Folder of the shipped game data (default: the one installed or built with this program)")
        ->check(CLI::ExistingDirectory);
    std::string song;
    auto* songOption = cli.add_option("--song", song, "Play this catalogue song (its ID), making it the current song");
    cli.add_option("--autopilot", out.autopilot, "Let the autopilot play: perfect, idle, sloppy or keyboard (headless: perfect)")
        ->check(CLI::IsMember({"perfect", "idle", "sloppy", "keyboard"}));
    std::string record;
    auto* recordOption = cli.add_option("--record", record, "Record the input of the run to this file (replay it with rr-tool simulate --replay)");
    cli.add_option("--scene", out.scene, "Open a developer scene instead of the game: SampleReadContents")
        ->check(CLI::IsMember({"SampleReadContents"}));
    std::string backend;
    auto* backendOption = cli.add_option("--backend", backend, "The local back end, http://HOST:PORT (instead of the start-up settings' backend_url)");
    std::string windowSize;
    cli.add_option("--window-size", windowSize, "Size of the window, WIDTHxHEIGHT (default 540x960)");
    std::string screenshot;
    auto* screenshotOption =
        cli.add_option("--screenshot", screenshot, "Save the frame drawn at the song time --at as a PNG file (implies the perfect autopilot unless --autopilot says otherwise)");
    std::string at;
    auto* atOption = cli.add_option("--at", at, "Song time in seconds of the --screenshot frame, 0 to 3600 (default 0: the level as it opens)");
    cli.add_flag("--exit-after-screenshot", out.exitAfterScreenshot, "Quit once the --screenshot is saved");
    bool noVsync = false;
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display between frames");
    // Like --help, this makes parse() throw with an exit code of 0, so the checks below do not
    // run.
    cli.set_version_flag("--version", std::string("rhythm-runner ") + RR_VERSION, "Print the version and exit");
    try {
        cli.parse(argc, argv);
        // An option object tests true when it was on the command line, so --seed 0 is a seed and
        // not the default.
        if (*seedOption) {
            const auto value = WholeNumber<std::uint32_t>(seed);
            if (!value) throw CLI::ValidationError("--seed", "must be a whole number from 0 to 4294967295, not \"" + seed + "\"");
            out.seed = *value;
        }
        if (*songOption) {
            const auto value = WholeNumber<int>(song);
            if (!value) throw CLI::ValidationError("--song", "must be the ID of a catalogue song, a whole number, not \"" + song + "\"");
            out.song = *value;
        }
        // An empty folder name would quietly mean the default folder, the player's own data.
        if (*dataDirOption && dataDir.empty()) throw CLI::ValidationError("--data-dir", "needs a folder name");
        // The URL is parsed only to check it; the text is kept as given.
        if (*backendOption) {
            std::string why;
            if (!engine::net::ParseHttpUrl(backend, &why))
                throw CLI::ValidationError("--backend", "must be an http or https URL: " + why);
            out.backendUrl = backend;
        }
        if (*recordOption && record.empty()) throw CLI::ValidationError("--record", "needs a file name");
        if (*atOption) {
            // Text that is no number leaves the NaN in place. isfinite also turns away "inf" and
            // "nan", which from_chars accepts as numbers.
            double seconds = std::numeric_limits<double>::quiet_NaN();
            const char* end = at.data() + at.size();
            const auto [ptr, ec] = std::from_chars(at.data(), end, seconds);
            if (ec != std::errc() || ptr != end || !std::isfinite(seconds) || seconds < 0.0 || seconds > 3600.0)
                throw CLI::ValidationError("--at", "must be a song time in seconds from 0 to 3600, not \"" + at + "\"");
            out.screenshotAt = seconds;
        }
        if (!windowSize.empty()) {
            // Splits at the first x: "1280x720" gives "1280" and "720", while "1280x720x2" leaves
            // "720x2", which is no whole number. Without an x both parts are none, so the one
            // message below covers every case.
            const std::size_t x = windowSize.find_first_of("xX");
            const auto w = x == std::string::npos ? std::nullopt : WholeNumber<int>(windowSize.substr(0, x));
            const auto h = x == std::string::npos ? std::nullopt : WholeNumber<int>(windowSize.substr(x + 1));
            if (!w || !h || *w < 64 || *h < 64 || *w > 8192 || *h > 8192)
                throw CLI::ValidationError("--window-size", "must be WIDTHxHEIGHT, each 64 to 8192: " + windowSize);
            out.windowWidth = *w;
            out.windowHeight = *h;
        }
        if (*screenshotOption && screenshot.empty()) throw CLI::ValidationError("--screenshot", "needs a file name");
        if (*screenshotOption && out.headless)
            throw CLI::ValidationError("--screenshot", "needs a window, so it cannot be used with --headless");
        if (out.exitAfterScreenshot && screenshot.empty())
            throw CLI::ValidationError("--exit-after-screenshot", "needs --screenshot PATH");
    } catch (const CLI::ParseError& e) {
        // Help exits 0; every bad argument is a usage error.
        return cli.exit(e) == 0 ? 0 : kUsageError;
    }
    if (!record.empty()) out.record = record;
    if (!screenshot.empty()) out.screenshot = screenshot;
    out.vsync = !noVsync;
    out.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    // A given folder wins and the shipped one is not searched for; the parser has already checked
    // that it exists. Finding neither is a matter of the installation, so it returns 1 and not the
    // usage error.
    if (!assetsDir.empty()) {
        out.assetsDir = assetsDir;
    } else if (const auto shipped = engine::ShippedAssetsFolder()) {
        out.assetsDir = *shipped;
    } else {
        std::fprintf(stderr, "error: the game's data is not installed or built beside this program "
                             "(share/rhythm-runner or assets/ next to its folder): give it with --assets-dir\n");
        return 1;
    }
    return std::nullopt;
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/data the folder is
// /data/rhythm-runner; with neither variable usable it lies in the working folder, and so depends
// on where the program is started.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "rhythm-runner";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "rhythm-runner";
    return std::filesystem::current_path() / "rhythm-runner-data";
}

// Reads only the environment, so true does not promise a window: opening one can still fail, and
// RunGame then plays headless.
bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace rr::app
