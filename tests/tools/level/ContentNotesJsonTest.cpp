/*
 * Checks the JSON form of a content chart both ways: ContentNotesToJson writes it and
 * ContentNotesFromJson reads it from text. One two-note chart serves the exact-text test and the
 * round trip. Bad input must end in a ContentNotesJsonError whose message gives the place, such as
 * notes[1].nodeID, and what was found there.
 */
#include "tools/level/ContentNotesJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr::level {
namespace {

using Veltrano::Data::Difficulty;
using Veltrano::Data::NoteDataType;

// The tap sets only its time and node, so it shows how the defaults are written. The hold gives
// its fields distinct values, so two swapped numbers would show up.
ContentChart TwoNotes() {
    ContentChart chart;
    chart.difficulty = Difficulty::Easy;
    Veltrano::Data::NoteData tap;
    tap.timeAppear = 1.0f;
    tap.nodeID = 72;
    chart.notes.push_back(tap);
    Veltrano::Data::NoteData hold;
    // Neither 0.1 nor 2.3 is exact in binary. Widened to a double, 0.1f would print as
    // 0.10000000149011612, so these values show that the shortest float form is written.
    hold.timeAppear = 0.1f;
    hold.nodeID = 76;
    hold.duration = 2.3f;
    hold.stringIndex = 4;
    hold.noteOrder = 1;
    hold.type = NoteDataType::Multi;
    hold.isShake = true;
    chart.notes.push_back(hold);
    return chart;
}

// Compares the whole text, so the order of the members counts too. The difficulty is written as a
// name but the note kind as a number, with Multi as 1.
TEST(ContentNotesJson, WritesMembersInOrderWithShortFloats) {
    EXPECT_EQ(ContentNotesToJson(TwoNotes()).dump(),
              R"({"difficulty":"Easy","notes":[{"timeAppear":1.0,"nodeID":72,"duration":0.0,"stringIndex":0,)"
              R"("noteOrder":0,"type":0,"isSlash":false,"isShake":false},{"timeAppear":0.1,"nodeID":76,)"
              R"("duration":2.3,"stringIndex":4,"noteOrder":1,"type":1,"isSlash":false,"isShake":true}]})");
}

TEST(ContentNotesJson, ReadsBackWhatItWrites) {
    const ContentChart chart = TwoNotes();
    // Indented text is read here, unlike the compact text above, so the reader may not depend on
    // the layout. The floats are compared exactly: the short text must lead back to the same
    // float.
    const ContentChart read = ContentNotesFromJson(ContentNotesToJson(chart).dump(2));
    EXPECT_EQ(read.difficulty, chart.difficulty);
    ASSERT_EQ(read.notes.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& a = read.notes[i];
        const auto& e = chart.notes[i];
        EXPECT_EQ(a.timeAppear, e.timeAppear);
        EXPECT_EQ(a.nodeID, e.nodeID);
        EXPECT_EQ(a.duration, e.duration);
        EXPECT_EQ(a.stringIndex, e.stringIndex);
        EXPECT_EQ(a.noteOrder, e.noteOrder);
        EXPECT_EQ(a.type, e.type);
        EXPECT_EQ(a.isSlash, e.isSlash);
        EXPECT_EQ(a.isShake, e.isShake);
    }
    // A chart without notes is valid at this level; it is the generate command that refuses one.
    EXPECT_EQ(ContentNotesFromJson(R"({"difficulty":"Advanced","notes":[]})").difficulty, Difficulty::Advanced);
}

TEST(ContentNotesJson, BadChartsSayWhatAndWhere) {
    const std::string note = R"({"timeAppear":1,"nodeID":72,"duration":0,"stringIndex":0,"noteOrder":0,"type":0,"isSlash":false,"isShake":false})";
    auto withNote = [](const std::string& n) { return R"({"difficulty":"Easy","notes":[)" + n + "]}"; };
    // Puts the changed note after an unchanged one, so the message must say notes[1] and a reader
    // that always reported index 0 would fail. The text to replace must occur in the note,
    // otherwise string::replace throws out_of_range.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string n = note;
        n.replace(n.find(from), from.size(), to);
        return withNote(note + "," + n);
    };
    // The range cases sit just outside their types: 1e39 fits a double but not a float, 4294967296
    // is 2^32 and would wrap to 0 in 32 bits, and -2147483649 is one below the smallest 32-bit
    // integer.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "not valid JSON"},
        {R"({"difficulty":"Easy","notes":[)", "not valid JSON"},
        {R"({"difficulty":"Easy","notes":[{"timeAppear":1e400}]})", "not valid JSON"},  // beyond a double
        {"[]", "chart: expected an object, got array"},
        {R"({"notes":[]})", "chart: missing member \"difficulty\""},
        {R"({"difficulty":1,"notes":[]})", "difficulty: expected a difficulty name, got number"},
        {R"({"difficulty":"easy","notes":[]})", "difficulty: \"easy\" is not one of"},
        {R"({"difficulty":"NUM_TYPE","notes":[]})", "difficulty: \"NUM_TYPE\" is not one of"},
        {R"({"difficulty":"Easy"})", "chart: missing member \"notes\""},
        {R"({"difficulty":"Easy","notes":{}})", "notes: expected an array, got object"},
        {withNote("3"), "notes[0]: expected an object, got number"},
        {replace(R"("duration":0,)", ""), "notes[1]: missing member \"duration\""},
        {replace(R"("isShake":false)", R"("isShook":false)"), "notes[1]: missing member \"isShake\""},
        {replace(R"("timeAppear":1)", R"("timeAppear":"1")"), "notes[1].timeAppear: expected a number, got string"},
        {replace(R"("timeAppear":1)", R"("timeAppear":1e39)"), "notes[1].timeAppear: out of range for a float"},
        {replace(R"("nodeID":72)", R"("nodeID":72.5)"), "notes[1].nodeID: expected a whole number, got number"},
        {replace(R"("nodeID":72)", R"("nodeID":null)"), "notes[1].nodeID: expected a whole number, got null"},
        {replace(R"("noteOrder":0)", R"("noteOrder":4294967296)"), "notes[1].noteOrder: out of range"},
        {replace(R"("stringIndex":0)", R"("stringIndex":-2147483649)"), "notes[1].stringIndex: out of range"},
        {replace(R"("type":0)", R"("type":4)"), "notes[1].type: not a note kind (0 to 3): 4"},
        {replace(R"("isSlash":false)", R"("isSlash":0)"), "notes[1].isSlash: expected true or false, got number"},
    };
    // Only a part of the message is compared, so wording around it may change. An exception of
    // another type is not caught here and fails the test.
    for (const auto& [text, message] : cases) {
        try {
            ContentNotesFromJson(text);
            ADD_FAILURE() << "read, expected: " << message << "\n" << text;
        } catch (const ContentNotesJsonError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace rr::level
