/*
 * Registers the song subcommands. Parsing only stores the chosen action in the caller's command;
 * the file is read, parsed and written when that action is run.
 */
#include "tools/song/SongCommands.h"

#include "game/song/SongFormatError.h"
#include "game/song/TextSongDataReader.h"
#include "tools/song/NoteJson.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>

namespace rr::tool {

void AddSongCommands(CLI::App& app, std::function<void()>& command, Streams streams) {
    CLI::App* song = app.add_subcommand("song", "Work with song texts (the tab-separated note files).");
    song->require_subcommand(1);

    CLI::App* dump = song->add_subcommand("dump", "Print the notes of a song text as JSON; links are note indices.");
    // Shared ownership keeps the path alive after this function returns, since both the option and
    // the stored action use it later.
    auto file = std::make_shared<std::string>();
    dump->add_option("FILE", *file, "The song text")->required();
    dump->callback([&command, file, streams] {
        command = [file, streams] {
            const std::string text = ReadWholeFile(*file, input_limit::kSongText);
            NoteList notes;
            try {
                notes = TextSongDataReader().Read(text);
            } catch (const SongFormatError& e) {
                // Puts the path in front of the parser's message so the user sees which file
                // failed.
                throw ToolError(*file + ": " + e.what());
            }
            // Names are shown as they are even when they are not valid UTF-8.
            JsonStream json(streams.out);
            WriteNotesJson(notes, json);
        };
    });
}

}  // namespace rr::tool
