#include "tools/Tool.h"

#include "engine/io/AtomicFile.h"
#include "tools/arrange/ArrangeCommands.h"
#include "tools/art/ArtCommands.h"
#include "tools/audio/AudioCommands.h"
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
#include <sstream>

namespace rr::tool {

std::filesystem::path StreamingAssetsDir(const std::string& given) {
    std::filesystem::path dir = given;
    if (dir.empty()) {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        dir = ec ? std::filesystem::path("assets") : exe.parent_path().parent_path() / "assets";
    }
    if (!std::filesystem::is_directory(dir))
        throw ToolError(dir.string() + ": no streaming-assets folder there (give one with --assets-dir)");
    return dir;
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ToolError(path.string() + ": cannot open the file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ToolError(path.string() + ": cannot read the file");
    return std::move(text).str();
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == bytes.size()) {
        std::ifstream in(path, std::ios::binary);
        std::string old(bytes.size(), '\0');
        if (in.read(old.data(), static_cast<std::streamsize>(old.size())) && old == bytes) return false;
    }
    if (std::string failure = engine::WriteFileAtomically(path, bytes); !failure.empty()) throw ToolError(failure);
    return true;
}

int RunTool(int argc, const char* const* argv, Streams streams) {
    CLI::App app{"rr-tool: songs, content and levels for Rhythm Runner, from the command line.", "rr-tool"};
    app.require_subcommand(1);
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
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help, or a usage error; CLI11 prints both the way users expect.
        return app.exit(e, streams.out, streams.err);
    }
    try {
        if (command) command();
        return 0;
    } catch (const std::exception& e) {
        streams.err << "rr-tool: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace rr::tool
