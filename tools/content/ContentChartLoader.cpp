/*
 * Reads a content file whole and has the game's own code make the notes of one difficulty from it.
 * The two routes, encrypted and plain, share the same callbacks, which fill the chart or keep an
 * error message. Failures come either as exceptions or through the error callback, and both end as
 * a ToolError naming the file.
 */
#include "tools/content/ContentChartLoader.h"

#include "game/content/BinaryContentError.h"
#include "game/content/ContentNoteGenerator.h"
#include "game/content/CryptoError.h"
#include "game/content/NoteGeneration.h"
#include "tools/Tool.h"

#include <optional>
#include <span>

namespace rr::tool {

Veltrano::Data::Difficulty DifficultyArgument(const std::string& name) {
    if (auto difficulty = Veltrano::Data::ParseDifficulty(name)) return *difficulty;
    throw ToolError("unknown difficulty '" + name + "' (SuperEasy, Easy, Normal, Advanced or SuperHard)");
}

level::ContentChart LoadContentChart(const std::string& path, Veltrano::Data::Difficulty difficulty, bool plain) {
    const std::string bytes = ReadWholeFile(path, plain ? input_limit::kMidiFile : input_limit::kContentFile);
    // Only a view: bytes must stay alive and unchanged until the notes are made.
    const std::span data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    level::ContentChart chart;
    chart.difficulty = difficulty;
    std::optional<std::string> error;
    auto onNotes = [&chart](const Veltrano::ContentNoteGenerator::NoteList& notes) { chart.notes = notes; };
    // The message is copied because a string_view need not stay valid after the callback returns.
    auto onError = [&error](std::string_view message) { error = std::string(message); };
    try {
        if (plain)
            Veltrano::ContentNoteGenerator().GenerateNotes(data, difficulty, {}, onNotes, onError);
        else
            Veltrano::NoteGeneration::LoadFileContent(data, difficulty, onNotes, onError);
    } catch (const Veltrano::CryptoError& e) {
        throw ToolError(path + ": cannot decrypt (" + e.what() + "); is it a plain MIDI file? Then use --plain");
    } catch (const Veltrano::BinaryContentError& e) {
        throw ToolError(path + ": " + e.fullMessage());
    }
    // Tested by presence, not by text, so even an empty message counts as a failure and no partial
    // chart is returned.
    if (error) throw ToolError(path + ": " + *error);
    return chart;
}

}  // namespace rr::tool
