/*
 * Load starts a coroutine that waits for the file read and then passes the bytes to LoadContent,
 * which turns the outcome into log lines and state. Success and the handled failures all raise
 * finished_, and the failures raise failed_ as well. LoadFile stands apart from this path: it
 * reads a file synchronously and touches neither flag.
 */
#include "game/content/SampleReadContents.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/FileBytes.h"
#include "game/content/BinaryContentError.h"
#include "game/content/CryptoError.h"
#include "game/content/NoteGeneration.h"

#include <filesystem>
#include <sstream>

namespace rr {

void SampleReadContents::Load() {
    StartCoroutine(LoadRoutine());
}

engine::Routine SampleReadContents::LoadRoutine() {
    engine::Engine& engine = engine::Engine::current();
    const std::string path = engine.config().streamingAssetsPath.string() + "/" + kFileName;
    engine::Log::Info("Load Content In:" + path);
    auto request = engine.assets().ReadFile(path);
    // A named wait: GCC 12 may destroy a temporary awaited object twice.
    engine::WaitUntil fileRead = request->untilDone();
    // The routine is suspended here until the read is done; the request's result is looked at only
    // after that.
    co_await fileRead;
    if (!request->succeeded()) {
        engine::Log::Error("Error:" + request->error());
        // A failed read never reaches LoadContent, so both flags are set here; otherwise code
        // waiting on finished() would wait forever.
        failed_ = true;
        finished_ = true;
        co_return;
    }
    engine::Log::Warning("Size Of File:" + std::to_string(request->bytes().size()));
    LoadContent(request->bytes(), Veltrano::Data::Difficulty::Easy);
}

void SampleReadContents::LoadContent(std::span<const std::uint8_t> data, Veltrano::Data::Difficulty difficulty) {
    engine::Log::Info("Loading Content for difficult: " + std::string(Veltrano::Data::DifficultyName(difficulty)));
    auto onNotes = [this](const Veltrano::ContentNoteGenerator::NoteList& notes) {
        engine::Log::Warning("Here is the result of Content Tool");
        engine::Log::Warning(
            "Each Note of content 2 important key are: <timeAppear>: Time It Appeare and  <stingIndex>: line index "
            "(max=5 line)");
        // The table is built as one string and logged as one entry. A first note on MIDI key 60 at
        // 1.5 s has lane 60 mod 12 = 0, so its row reads 0, 0, 1.5 with tabs between.
        std::ostringstream table;
        table << "ID\tIndex\t TimeAppear:";
        for (const auto& note : notes)
            table << '\n' << note.noteOrder << '\t' << note.stringIndex << '\t' << note.timeAppear;
        engine::Log::Warning(table.str());
        finished_ = true;
    };
    // Shared by two routes: the library calls it for empty content, and the handlers below call it
    // for exceptions.
    auto onError = [this](std::string_view message) {
        engine::Log::Error("Error:" + std::string(message));
        failed_ = true;
        finished_ = true;
    };
    try {
        Veltrano::NoteGeneration::LoadFileContent(data, difficulty, onNotes, onError);
    } catch (const Veltrano::BinaryContentError& e) {
        // A damaged file is the sample's own failure to show, not a reason to stop the program.
        onError(e.fullMessage());
    } catch (const Veltrano::CryptoError& e) {
        onError(e.what());
    }
}

std::optional<std::vector<std::uint8_t>> SampleReadContents::LoadFile(const std::string& filePath) {
    std::error_code ec;
    // With an error code, is_regular_file returns false instead of throwing, so a missing path or
    // a folder gives nullopt with no log line.
    if (filePath.empty() || !std::filesystem::is_regular_file(filePath, ec)) return std::nullopt;
    try {
        const std::string bytes = engine::ReadFileBytes(filePath, engine::AssetStore::kMaxReadFileBytes);
        // Where char is signed, byte 0xFF is read as -1 and converts back to 255, so the values
        // survive the copy.
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    } catch (const engine::FileReadError& e) {
        engine::Log::Error(filePath + ": " + e.what());
        return std::nullopt;
    }
}

}  // namespace rr
