/*
 * Registers the midi command group and its dump subcommand. Parsing just stores a closure in
 * command; running that closure reads the file, parses it and streams it as JSON.
 */
#include "tools/midi/MidiCommands.h"

#include "game/content/BinaryContentError.h"
#include "game/content/BinaryContentFile.h"
#include "tools/midi/MidiJson.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <ostream>
#include <span>

namespace rr::tool {

void AddMidiCommands(CLI::App& app, std::function<void()>& command, Streams streams) {
    CLI::App* midi = app.add_subcommand("midi", "Look inside MIDI files (plain content files).");
    midi->require_subcommand(1);

    CLI::App* dump = midi->add_subcommand(
        "dump", "Print a MIDI file as JSON: header, tempo, every track with its events, the combined track.");
    // Shared ownership keeps the path alive after this function returns, for the option that fills
    // it and the closure that reads it later.
    auto file = std::make_shared<std::string>();
    dump->add_option("FILE", *file, "The MIDI file")->required();
    dump->callback([&command, file, streams] {
        command = [file, streams] {
            std::optional<Veltrano::BinaryContentFile> midiFile;
            {
                // The raw bytes are freed at the end of this block, before printing starts. Parse
                // errors become a ToolError that names the file.
                const std::string bytes = ReadWholeFile(*file, input_limit::kMidiFile);
                try {
                    midiFile.emplace(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
                } catch (const Veltrano::BinaryContentError& e) {
                    throw ToolError(*file + ": " + e.fullMessage());
                }
            }
            // The whole file is read before the first byte is printed, so a bad file prints nothing.
            JsonStream json(streams.out);
            WriteMidiFileJson(*midiFile, json);
        };
    });
}

}  // namespace rr::tool
