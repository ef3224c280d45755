/*
 * Decrypts the whole file into memory, then gives the plain bytes to a generator made for this one
 * call, which reports back through wrapped callbacks.
 */
#include "game/content/NoteGeneration.h"

#include "game/content/CryptoHelper.h"

#include <vector>

namespace Veltrano {

const ContentNoteGenerator::ProgressCallback& NoteGeneration::DoNothingProgress() {
    // Static because the function returns a reference, which must stay valid after the return.
    static const ContentNoteGenerator::ProgressCallback doNothing = [](float, const ContentNoteGenerator::NoteList&) {};
    return doNothing;
}

void NoteGeneration::LoadFileContent(std::span<const std::uint8_t> data, Data::Difficulty difficulty,
                                     const NotesCallback& callbackNoteData, const ErrorLog& errorLog) {
    const std::vector<std::uint8_t> plain = CryptoHelper::DeCryptContentFile(data);
    ContentNoteGenerator().GenerateNotes(
        plain, difficulty, DoNothingProgress(),
        [&](const ContentNoteGenerator::NoteList& notes) {
            // Calling an empty std::function throws std::bad_function_call, hence the test here
            // and below.
            if (callbackNoteData) callbackNoteData(notes);
        },
        [&](std::string_view message) {
            if (errorLog) errorLog(message);
        });
}

}  // namespace Veltrano
