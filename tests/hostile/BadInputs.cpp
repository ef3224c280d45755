/*
 * Produces test inputs in memory or on disk, and reads and writes whole files for the tests that
 * alter them. Files are opened in binary mode, so zero bytes and line ends pass through unchanged.
 * The JSON walk gives pointers that a test can use to replace one number at a time, for instance
 * with one of the bad values.
 */
#include "tests/hostile/BadInputs.h"

#include "tests/support/MidiBytes.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace rr::test {
namespace {

// Goes depth first and extends the pointer at each level: {"a":[1,"x",2]} yields /a/0 and /a/2.
// Text, booleans and nulls add nothing.
void Walk(const nlohmann::json& value, const nlohmann::json::json_pointer& at, std::vector<nlohmann::json::json_pointer>& out) {
    if (value.is_number()) {
        out.push_back(at);
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items()) Walk(member, at / key, out);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) Walk(value[i], at / i, out);
    }
}

}  // namespace

std::string DeeplyNestedJson(int depth) {
    // The brackets balance (depth 3 gives "[[[]]]"), so only the depth can be objected to, not the
    // syntax.
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
}

void WriteSparseFile(const std::filesystem::path& path, std::uintmax_t bytes) {
    { std::ofstream create(path, std::ios::binary); }
    // resize_file needs an existing file, so the stream above creates it and is closed by its
    // braces first.
    std::filesystem::resize_file(path, bytes);
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // A missing file and an empty one both give an empty string.
    text << in.rdbuf();
    return text.str();
}

std::string LargeMidiFile(std::size_t bytes) {
    MidiTrack tempo;
    tempo.Tempo(0, 500000).EndOfTrack();
    MidiTrack notes;
    // The size is tested before each on/off pair, with 64 bytes kept back for what surrounds the
    // notes. Keys run from 60 to 72 and start again.
    for (std::uint8_t key = 60; notes.body().size() + 64 < bytes; key = key == 72 ? 60 : key + 1)
        notes.NoteOn(24, key).NoteOff(24, key);
    notes.EndOfTrack();
    const Bytes file = MidiFile({tempo.body(), notes.body()});
    return std::string(file.begin(), file.end());
}

std::vector<nlohmann::json::json_pointer> NumberMembers(const nlohmann::json& document) {
    std::vector<nlohmann::json::json_pointer> out;
    Walk(document, nlohmann::json::json_pointer(), out);
    return out;
}

std::vector<BadValue> NonFiniteAndWrongKindValues() {
    // 1e39 is a finite double but lies above the largest float, about 3.4e38. The text "12" would
    // slip through a reader that turns text into numbers.
    return {
        {"beyond float (1e39)", 1e39},
        {"far beyond float (1e300)", 1e300},
        {"text", "12"},
        {"true", true},
        {"a list", nlohmann::json::array({1})},
        {"an object", nlohmann::json::object({{"value", 1}})},
    };
}

void CopyTree(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace rr::test
