#include "tools/midi/MidiCommands.h"

#include "game/content/BinaryContentError.h"
#include "game/content/BinaryContentFile.h"
#include "tools/midi/MidiJson.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <ostream>
#include <span>

namespace rr::tool {

void AddMidiCommands(CLI::App& app, std::function<void()>& command, Streams streams) {
    CLI::App* midi = app.add_subcommand("midi", "Look inside MIDI files (plain content files).");
    midi->require_subcommand(1);

    CLI::App* dump = midi->add_subcommand(
        "dump", "Print a MIDI file as JSON: header, tempo, every track with its events, the combined track.");
    auto file = std::make_shared<std::string>();
    dump->add_option("FILE", *file, "The MIDI file")->required();
    dump->callback([&command, file, streams] {
        command = [file, streams] {
            const std::string bytes = ReadWholeFile(*file);
            try {
                Veltrano::BinaryContentFile midiFile(
                    std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
                // Track, lyric and marker texts are shown even when they are not valid UTF-8.
                streams.out << MidiFileToJson(midiFile).dump(2, ' ', false,
                                                             nlohmann::ordered_json::error_handler_t::replace)
                            << '\n';
            } catch (const Veltrano::BinaryContentError& e) {
                throw ToolError(*file + ": " + e.fullMessage());
            }
        };
    });
}

}  // namespace rr::tool
