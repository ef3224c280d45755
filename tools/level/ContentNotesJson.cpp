/*
 * Turns one difficulty's chart into JSON and reads it back. Both writers build their notes with
 * the same helper, so the tree and the streamed text agree on members and number format. The
 * reader works from the outside in: nesting depth, syntax, the top object, then each note member
 * by member. A path such as "notes[3]" is passed down through the helpers, so that a failure names
 * its place, and bad text is reported as ContentNotesJsonError.
 */
#include "tools/level/ContentNotesJson.h"

#include "engine/io/JsonNesting.h"
#include "tools/song/NoteJson.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace rr::level {
namespace {

using Veltrano::Data::NoteDataType;
using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ContentNotesJsonError(where + ": " + what);
}

std::string KindOf(const Json& value) { return value.is_null() ? "null" : value.type_name(); }

// The result points into `object`, which must outlive it. Members with other names are ignored, so
// a misspelt one shows up as the right name missing.
const Json& Member(const Json& object, const std::string& where, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) Fail(where, std::string("missing member \"") + name + "\"");
    return *it;
}

float FloatMember(const Json& object, const std::string& where, const char* name) {
    const Json& value = Member(object, where, name);
    if (!value.is_number()) Fail(where + "." + name, "expected a number, got " + KindOf(value));
    const double d = value.get<double>();
    // Tested before the cast, because converting a double beyond float's range is undefined: 1e39
    // is refused here. Written as a negated <= so that a NaN would fail too.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) Fail(where + "." + name, "out of range for a float");
    return static_cast<float>(d);
}

std::int32_t IntMember(const Json& object, const std::string& where, const char* name) {
    const Json& value = Member(object, where, name);
    // Goes by how the number is written: 3 passes, while 3.0 is stored as a floating-point value
    // and refused.
    if (!value.is_number_integer()) Fail(where + "." + name, "expected a whole number, got " + KindOf(value));
    // The parser keeps non-negative whole numbers as unsigned, so those are compared as unsigned.
    // Read as signed, 18446744073709551615 would become -1 and pass; 2147483648 is the first value
    // refused.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
                                   : (value.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                                      value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()))
        Fail(where + "." + name, "out of range for a 32-bit integer");
    return static_cast<std::int32_t>(value.get<std::int64_t>());
}

bool BoolMember(const Json& object, const std::string& where, const char* name) {
    const Json& value = Member(object, where, name);
    if (!value.is_boolean()) Fail(where + "." + name, "expected true or false, got " + KindOf(value));
    return value.get<bool>();
}

Veltrano::Data::NoteData NoteFromJson(const Json& json, const std::string& where) {
    if (!json.is_object()) Fail(where, "expected an object, got " + KindOf(json));
    Veltrano::Data::NoteData note;
    note.timeAppear = FloatMember(json, where, "timeAppear");
    note.nodeID = IntMember(json, where, "nodeID");
    note.duration = FloatMember(json, where, "duration");
    note.stringIndex = IntMember(json, where, "stringIndex");
    note.noteOrder = IntMember(json, where, "noteOrder");
    const std::int32_t type = IntMember(json, where, "type");
    // Checked while still an integer, so that no NoteData carries a kind outside the enum.
    if (type < static_cast<int>(NoteDataType::Single) || type > static_cast<int>(NoteDataType::Shake))
        Fail(where + ".type", "not a note kind (0 to 3): " + std::to_string(type));
    note.type = static_cast<NoteDataType>(type);
    note.isSlash = BoolMember(json, where, "isSlash");
    note.isShake = BoolMember(json, where, "isShake");
    return note;
}

nlohmann::ordered_json ChartNoteJson(const Veltrano::Data::NoteData& n) {
    using tool::ShortestDouble;
    // A bare float would be widened to double, and 0.1f would print as 0.10000000149011612.
    return {{"timeAppear", ShortestDouble(n.timeAppear)},
            {"nodeID", n.nodeID},
            {"duration", ShortestDouble(n.duration)},
            {"stringIndex", n.stringIndex},
            {"noteOrder", n.noteOrder},
            {"type", static_cast<int>(n.type)},
            {"isSlash", n.isSlash},
            {"isShake", n.isShake}};
}

std::string DifficultyText(const ContentChart& chart) {
    return std::string(Veltrano::Data::DifficultyName(chart.difficulty));
}

}  // namespace

nlohmann::ordered_json ContentNotesToJson(const ContentChart& chart) {
    nlohmann::ordered_json notes = nlohmann::ordered_json::array();
    for (const auto& n : chart.notes) notes.push_back(ChartNoteJson(n));
    return {{"difficulty", DifficultyText(chart)}, {"notes", std::move(notes)}};
}

// Holds the JSON of one note at a time, where ContentNotesToJson builds the whole tree. A member
// added to one must be added to the other, in the same order.
void WriteContentNotesJson(const ContentChart& chart, tool::JsonStream& json) {
    json.BeginObject();
    json.Member("difficulty", DifficultyText(chart));
    json.Key("notes");
    json.BeginArray();
    for (const auto& n : chart.notes) json.Value(ChartNoteJson(n));
    json.EndArray();
    json.EndObject();
    json.Finish();
}

ContentChart ContentNotesFromJson(std::string_view text) {
    if (const auto problem = engine::JsonNestingProblem(text)) throw ContentNotesJsonError("not a chart: " + *problem);
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {  // a syntax error, or a number beyond a double (1e400)
        throw ContentNotesJsonError(std::string("not valid JSON: ") + e.what());
    }
    if (!json.is_object()) Fail("chart", "expected an object, got " + KindOf(json));
    ContentChart chart;
    const Json& difficulty = Member(json, "chart", "difficulty");
    if (!difficulty.is_string()) Fail("difficulty", "expected a difficulty name, got " + KindOf(difficulty));
    const auto parsed = Veltrano::Data::ParseDifficulty(difficulty.get<std::string>());
    if (!parsed)
        Fail("difficulty", "\"" + difficulty.get<std::string>() +
                               "\" is not one of SuperEasy, Easy, Normal, Advanced, SuperHard");
    chart.difficulty = *parsed;
    const Json& notes = Member(json, "chart", "notes");
    if (!notes.is_array()) Fail("notes", "expected an array, got " + KindOf(notes));
    // Notes keep the order of the text; neither their times nor their lanes are judged here. An
    // empty array gives a chart without notes, which PrepareBeats later refuses.
    chart.notes.reserve(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
        chart.notes.push_back(NoteFromJson(notes[i], "notes[" + std::to_string(i) + "]"));
    return chart;
}

}  // namespace rr::level
