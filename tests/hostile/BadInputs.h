#pragma once
// Makes the bad inputs the hostile-input tests feed to the loaders and the programs: files that
// are too large, endless or nested too deep, folders where files are expected, MIDI files of any
// size, and JSON documents with one member changed. Everything is made on the fly in a test's
// temporary folder, so nothing large is committed.
// Does not: decide what a loader must say about them; the tests hold the expected errors.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rr::test {

/// `depth` lists inside each other: "[[[...]]]".
std::string DeeplyNestedJson(int depth);

/// A file of `bytes` zero bytes that takes no disk space (a sparse file).
void WriteSparseFile(const std::filesystem::path& path, std::uintmax_t bytes);

void WriteText(const std::filesystem::path& path, const std::string& text);
std::string ReadText(const std::filesystem::path& path);

/// A well-formed MIDI file (format 1, one tempo track and one note track) of about `bytes` bytes:
/// the note track repeats a short note on and off until the file is that large.
std::string LargeMidiFile(std::size_t bytes);

/// The JSON pointers of every number in `document` (objects and lists walked in order).
std::vector<nlohmann::json::json_pointer> NumberMembers(const nlohmann::json& document);

/// Values no member of a game data file ever holds: numbers beyond float (they would read as
/// infinity; JSON itself cannot hold one), and values of the wrong kind.
struct BadValue {
    const char* name;
    nlohmann::json value;
};
std::vector<BadValue> NonFiniteAndWrongKindValues();

/// Copies a folder tree (the built streaming assets) so that a test may change a file in it.
void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace rr::test
