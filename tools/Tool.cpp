/*
 * Holds the program's entry point and the file helpers its subcommands share. RunTool first lets
 * each command group register itself, then parses, then runs the one function the chosen
 * subcommand stored in command. Helpers report failures by throwing ToolError, and RunTool alone
 * turns exceptions into messages and an exit status.
 */
#include "tools/Tool.h"

#include "engine/io/AtomicFile.h"
#include "engine/io/FileBytes.h"
#include "engine/platform/ProgramPaths.h"
#include "game/content/BinaryContentError.h"
#include "game/content/BinaryContentFile.h"
#include "tools/arrange/ArrangeCommands.h"
#include "tools/art/ArtCommands.h"
#include "tools/audio/AudioCommands.h"
#include "tools/backend/BackendCommands.h"
#include "tools/bundle/BundleCommands.h"
#include "tools/console/ConsoleCommand.h"
#include "tools/content/ContentCommands.h"
#include "tools/data/DataCommands.h"
#include "tools/midi/MidiCommands.h"
#include "tools/level/LevelCommands.h"
#include "tools/song/SongCommands.h"
#include "tools/track/TrackCommands.h"
#include "tools/simulate/SimulateCommand.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <functional>
#include <iostream>
#include <span>

namespace rr::tool {

namespace {
// Stands in for the various nonzero codes CLI11 gives its errors, so that callers can tell misuse
// from a failed run, which gives 1.
constexpr int kUsageStatus = 2;
}  // namespace

std::filesystem::path StreamingAssetsDir(const std::string& given) {
    if (given.empty()) {
        if (const auto shipped = engine::ShippedAssetsFolder()) return *shipped;
        throw ToolError("no streaming-assets folder is installed or built beside rr-tool (give one with --assets-dir)");
    }
    const std::filesystem::path dir = given;
    if (!std::filesystem::is_directory(dir))
        throw ToolError(dir.string() + ": no streaming-assets folder there (give one with --assets-dir)");
    return dir;
}

std::string ReadWholeFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    try {
        return engine::ReadFileBytes(path, maxBytes);
    } catch (const engine::FileReadError& e) {
        throw ToolError(path.string() + ": " + e.what());
    }
}

void RequireMidiFile(std::string_view bytes, const std::string& path, const std::string& what) {
    try {
        // The object is built only for the exceptions of its constructor and dropped at once.
        Veltrano::BinaryContentFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const Veltrano::BinaryContentError& e) {
        throw ToolError(path + ": " + what + ": " + e.fullMessage());
    }
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    // Comparing sizes first avoids reading a file that cannot be equal. With the error code, a
    // missing or unreadable file does not throw here but falls through to the write.
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == bytes.size()) {
        std::ifstream in(path, std::ios::binary);
        std::string old(bytes.size(), '\0');
        // If the old content cannot be read in full, the file counts as different and is written
        // anew.
        if (in.read(old.data(), static_cast<std::streamsize>(old.size())) && old == bytes) return false;
    }
    if (std::string failure = engine::WriteFileAtomically(path, bytes); !failure.empty()) throw ToolError(failure);
    return true;
}

int RunTool(int argc, const char* const* argv, Streams streams) {
    CLI::App app{"rr-tool: songs, content and levels for Rhythm Runner, from the command line.", "rr-tool"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("rr-tool ") + RR_VERSION, "Print the version and exit");
    // Gives the parser's errors the same prefix as the errors caught further down.
    app.failure_message([](const CLI::App* parsed, const CLI::Error& e) {
        return "rr-tool: " + CLI::FailureMessage::simple(parsed, e);
    });
    // The callbacks hold a reference to this variable, so it must live until parsing is over.
    // Running the work after the parse keeps its exceptions apart from CLI11's own.
    std::function<void()> command;  // set by the chosen subcommand's callback
    AddSongCommands(app, command, streams);
    AddAudioCommands(app, command, streams);
    AddMidiCommands(app, command, streams);
    AddContentCommands(app, command, streams);
    AddLevelCommands(app, command, streams);
    AddArrangeCommands(app, command, streams);
    AddDataCommands(app, command, streams);
    AddTrackCommands(app, command, streams);
    AddSimulateCommand(app, command, streams);
    AddArtCommands(app, command, streams);
    AddBackendCommands(app, command, streams);
    AddBundleCommands(app, command, streams);
    AddConsoleCommand(app, command, streams);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help (status 0), or a usage error; CLI11 prints both the way users expect.
        return app.exit(e, streams.out, streams.err) == 0 ? 0 : kUsageStatus;
    }
    try {
        if (command) command();
    } catch (const UsageError& e) {
        streams.err << "rr-tool: " << e.what() << '\n';
        return kUsageStatus;
    } catch (const std::exception& e) {
        streams.err << "rr-tool: " << e.what() << '\n';
        return 1;
    }
    // Output that could not all be written (a full disk, a closed pipe) is a failure too.
    if (!streams.out.flush()) {
        streams.err << "rr-tool: cannot write the output\n";
        return 1;
    }
    return 0;
}

}  // namespace rr::tool
