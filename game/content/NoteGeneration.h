#pragma once
// NoteGeneration: the content library's entry point, from an encrypted content file to the notes
// of one difficulty.
// Decryption errors (CryptoError) and MIDI errors (BinaryContentError) reach the caller as
// exceptions; only empty content is reported through `errorLog`.

#include "game/content/ContentNoteGenerator.h"
#include "game/content/Difficulty.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace Veltrano {

class NoteGeneration {
public:
    using NotesCallback = std::function<void(const ContentNoteGenerator::NoteList& notes)>;
    using ErrorLog = std::function<void(std::string_view message)>;

    /// Decrypts `data` and generates its notes; either callback may be empty.
    static void LoadFileContent(std::span<const std::uint8_t> data, Data::Difficulty difficulty,
                                const NotesCallback& callbackNoteData, const ErrorLog& errorLog);

    NoteGeneration() = delete;

private:
    /// The progress callback every load shares: it does nothing.
    static const ContentNoteGenerator::ProgressCallback& DoNothingProgress();
};

}  // namespace Veltrano
