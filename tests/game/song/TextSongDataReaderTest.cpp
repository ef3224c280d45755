#include "game/song/SongFormatError.h"
#include "game/song/TextSongDataReader.h"
#include "tests/support/SongText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>
#include <vector>

namespace rr {
namespace {

using test::NoteLine;
using test::SongText;

NoteList Read(const std::string& text) { return TextSongDataReader().Read(text); }

TEST(TextSongDataReader, ReadsEveryFieldFromItsColumn) {
    std::map<int, std::string> columns;
    // Each column holds its own number plus a half, so column 3 reads 3.5 and a field taken from
    // the wrong column shows up at once. The lines below then overwrite the columns that are not
    // plain numbers.
    for (int c = 3; c < 33; ++c) columns[c] = std::to_string(c) + ".5";  // every number column distinct
    // Column 1 is not parsed, so text that is no number must not raise an error there.
    columns[1] = "not a number at all";
    columns[9] = "T";
    columns[10] = " Plat A ";  // texts are kept as they stand
    columns[11] = "7";
    columns[12] = "12.5";      // twistedCirclesPerZ stands before the note template's name
    columns[13] = "NoteTpl";
    // These three columns would otherwise hold 14.5 to 16.5 and be refused as durations; they
    // become 0.14, 0.15 and 0.16, still distinct.
    for (int c = 14; c <= 16; ++c) columns[c] = "0." + std::to_string(c);  // trigger zones: at most 10 s
    // From column 17 on, speeds and clip names alternate: an odd column holds the speed, such as
    // 17.5, and the even one after it the name, such as clip18.
    for (int c = 18; c <= 32; c += 2) columns[c] = "clip" + std::to_string(c);
    const NoteList notes = Read(SongText({NoteLine(42, 1.25f, columns)}));

    ASSERT_EQ(notes.size(), 1u);
    const NoteData& n = notes[0];
    EXPECT_EQ(n.id, 42);
    EXPECT_FLOAT_EQ(n.time, 1.25f);
    const std::vector<std::pair<float, float>> numbers = {
        {n.xPlatform, 3.5f}, {n.xSpeed, 4.5f}, {n.xMin, 5.5f}, {n.xMax, 6.5f}, {n.yPlatform, 7.5f},
        {n.yChar, 8.5f}, {n.twistedCirclesPerZ, 12.5f}, {n.beforeNoteDuration, 0.14f},
        {n.beforeWallDuration, 0.15f}, {n.beforeLandingDuration, 0.16f}, {n.animLandingSpeed, 17.5f},
        {n.animRunningStartSpeed, 19.5f}, {n.animRunningLoopSpeed, 21.5f}, {n.animRunningEndSpeed, 23.5f},
        {n.animJumpOffSpeed, 25.5f}, {n.animInTheAirBeginSpeed, 27.5f}, {n.animInTheAirLoopSpeed, 29.5f},
        {n.animDieSpeed, 31.5f}};
    for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_FLOAT_EQ(numbers[i].first, numbers[i].second) << "number " << i;
    EXPECT_EQ(n.platformType, PlatformType::Twist);
    EXPECT_EQ(n.platformTemplateName, " Plat A ");
    EXPECT_TRUE(n.linkWithTheNext);
    EXPECT_EQ(n.noteTemplateName, "NoteTpl");
    const std::vector<std::pair<std::string, std::string>> clips = {
        {n.animLanding, "clip18"}, {n.animRunningStart, "clip20"}, {n.animRunningLoop, "clip22"},
        {n.animRunningEnd, "clip24"}, {n.animJumpOff, "clip26"}, {n.animInTheAirBegin, "clip28"},
        {n.animInTheAirLoop, "clip30"}, {n.animDie, "clip32"}};
    for (const auto& [read, expected] : clips) EXPECT_EQ(read, expected);
    EXPECT_EQ(n.previousNote, nullptr);
    EXPECT_EQ(n.nextNote, nullptr);
}

TEST(TextSongDataReader, PlatformLettersMapToTheirTypes) {
    const NoteList notes = Read(SongText({NoteLine(0, 0, {{9, "B"}}), NoteLine(1, 1, {{9, "L"}}),
                                          NoteLine(2, 2, {{9, "R"}}), NoteLine(3, 3, {{9, "T"}})}));
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].platformType, PlatformType::Bot);
    EXPECT_EQ(notes[1].platformType, PlatformType::SlopLeft);
    EXPECT_EQ(notes[2].platformType, PlatformType::SlopRight);
    EXPECT_EQ(notes[3].platformType, PlatformType::Twist);
}

TEST(TextSongDataReader, LinksFollowLinkWithTheNext) {
    // Flags per note; previousNote is set only after a linking note, nextNote always.
    const NoteList notes = Read(SongText({NoteLine(0, 0, {{11, "1"}}), NoteLine(1, 1, {{11, "0"}}),
                                          NoteLine(2, 2, {{11, "-3"}}), NoteLine(3, 3, {{11, "0"}})}));
    ASSERT_EQ(notes.size(), 4u);
    // The flags are 1, 0, -3, 0. Note 1 follows a linking note and points back to 0, note 2
    // follows an unlinked one and gets none, and note 3 follows the -3 and points back to 2.
    // IndexOf gives -1 for a null pointer.
    const int expectedPrevious[] = {-1, 0, -1, 2};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes.IndexOf(notes[i].previousNote), expectedPrevious[i]) << "note " << i;
        EXPECT_EQ(notes.IndexOf(notes[i].nextNote), i + 1 < notes.size() ? static_cast<int>(i + 1) : -1) << "note " << i;
    }
    EXPECT_TRUE(notes[2].linkWithTheNext);  // any non-zero value links
}

TEST(TextSongDataReader, ACopiedListLinksIntoItself) {
    const NoteList original = Read(SongText({NoteLine(0, 0, {{11, "1"}}), NoteLine(1, 1)}));
    // Links are pointers to notes inside the list itself. A plain copy of the elements would leave
    // them pointing into the original, so both copying and assigning have to aim them at the new
    // list's own notes.
    NoteList copy = original;
    EXPECT_EQ(copy[0].nextNote, &copy[1]);
    EXPECT_EQ(copy[1].previousNote, &copy[0]);
    NoteList assigned;
    assigned = copy;
    EXPECT_EQ(assigned[1].previousNote, &assigned[0]);
    // IndexOf goes by address, so a note of the copy is not found in the original even though its
    // contents are equal.
    EXPECT_EQ(original.IndexOf(&copy[0]), -1);
}

TEST(TextSongDataReader, TextsWithoutNotesGiveAnEmptyList) {
    // The first line is skipped as the header without any check of its columns, so tabs or a
    // carriage return in it do no harm.
    for (const char* text : {"", "header only", "header\twith\ttabs\r"}) EXPECT_TRUE(Read(text).empty()) << text;
}

TEST(TextSongDataReader, CarriageReturnsStayOnTheLastColumn) {
    const std::string text = SongText({NoteLine(0, 0.5f) + "\r", NoteLine(1, 1.5f) + "\r"}, "header\r");
    const NoteList notes = Read(text);
    ASSERT_EQ(notes.size(), 2u);
    // Lines are split at the line feed alone. With CRLF endings the carriage return therefore
    // stays on column 32, the last one read, and the columns before it are unaffected.
    EXPECT_EQ(notes[0].animDie, "Die\r");
    EXPECT_FLOAT_EQ(notes[1].time, 1.5f);
}

TEST(TextSongDataReader, ColumnsPastTheLastAreIgnored) {
    // The tab inside column 39 splits it once more, so the line has even more than 40 columns;
    // only 0 to 32 are read.
    const NoteList notes = Read(SongText({NoteLine(0, 0.5f, {{33, "junk"}, {39, "x\ty"}}, 40)}));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].animDie, "Die");
}

TEST(TextSongDataReader, NumberForms) {
    struct Case {
        const char* text;
        float value;
    };
    // Surrounding white space, including vertical tab and form feed, is dropped. A sign, leading
    // zeros and a missing digit on one side of the point are allowed.
    const Case accepted[] = {{"1.5", 1.5f},  {" 1.5 ", 1.5f}, {"+2", 2.0f},  {"-0.25", -0.25f}, {".5", 0.5f},
                             {"5.", 5.0f},   {"007", 7.0f},   {"-.5", -0.5f}, {"\v3\f", 3.0f},  {"0.1", 0.1f}};
    for (const auto& c : accepted) {
        const NoteList notes = Read(SongText({NoteLine(0, 0, {{3, c.text}})}));
        EXPECT_FLOAT_EQ(notes[0].xPlatform, c.value) << '"' << c.text << '"';
    }
    // Exponents, hexadecimal, inf and nan are forms that strtof accepts, so handing the text to it
    // unchecked would let them through. White space inside a number, a second sign and a lone
    // point are refused too.
    for (const char* bad : {"1,5", "1e3", "inf", "nan", "0x10", "", " ", "+-1", "++1", "--1", "1.2.3", "1 2", "-", "."}) {
        EXPECT_THROW(Read(SongText({NoteLine(0, 0, {{3, bad}})})), SongFormatError) << '"' << bad << '"';
    }
    // Column 11 takes whole numbers only, so even 1.0 is refused. 2147483648 is one more than the
    // largest 32-bit int, while the smallest, -2147483648, is read below.
    for (const char* bad : {"1.0", "2147483648", "x", ""}) {
        EXPECT_THROW(Read(SongText({NoteLine(0, 0, {{11, bad}})})), SongFormatError) << '"' << bad << '"';
    }
    EXPECT_EQ(Read(SongText({NoteLine(0, 0, {{0, " -2147483648 "}})}))[0].id, -2147483648);
}

TEST(TextSongDataReader, ErrorsNameTheLineAndColumn) {
    struct Case {
        std::string text;
        std::string reason;
        int line;
        int column;
        std::string message;
    };
    const std::string good = NoteLine(0, 0);
    // An empty message means that only the reason, line and column are checked. A line that is too
    // short reports its column count, which is also the index of the first missing column: 12
    // columns are 0 to 11, so column 12 is named. An empty line counts as one column and reports
    // 1.
    const Case cases[] = {
        {SongText({good, NoteLine(1, 1, {{9, "b"}})}), "Wrong Platform Type: \"b\"", 3, 9,
         "Wrong Platform Type: \"b\" (line 3, column 9, platformType)"},
        {SongText({NoteLine(1, 1, {{9, "B "}})}), "Wrong Platform Type: \"B \"", 2, 9, ""},
        {SongText({good, good, NoteLine(2, 1, {{2, "1,5"}})}), "Not a number: \"1,5\"", 4, 2,
         "Not a number: \"1,5\" (line 4, column 2, time)"},
        {SongText({NoteLine(1, 1, {{0, "x"}})}), "Not a whole number: \"x\"", 2, 0, ""},
        {SongText({NoteLine(0, 0, {}, 12)}), "Line has 12 columns, 33 needed", 2, 12,
         "Line has 12 columns, 33 needed (line 2, column 12, twistedCirclesPerZ)"},
        {SongText({good}) + "\n", "Empty line (a song text must not end with a line break)", 3, 1, ""},
        {SongText({good, ""}), "Empty line (a song text must not end with a line break)", 3, 1, ""},
        {SongText({NoteLine(0, 0, {{16, "1\r"}}, 17)}), "Line has 17 columns, 33 needed", 2, 17, ""},
        {SongText({NoteLine(0, 0, {{16, "-5"}})}), "Duration out of range: \"-5\" (0 to 10 s)", 2, 16,
         "Duration out of range: \"-5\" (0 to 10 s) (line 2, column 16, beforeLandingDuration)"},
        {SongText({good, NoteLine(1, 1, {{14, "-0.1"}})}), "Duration out of range: \"-0.1\" (0 to 10 s)", 3, 14, ""},
        {SongText({NoteLine(0, 0, {{15, "10.5"}})}), "Duration out of range: \"10.5\" (0 to 10 s)", 2, 15, ""},
        {SongText({NoteLine(0, 0, {{16, "99999999999999999999"}})}),
         "Duration out of range: \"99999999999999999999\" (0 to 10 s)", 2, 16, ""},
    };
    for (const auto& c : cases) {
        try {
            Read(c.text);
            // ADD_FAILURE records the failure and lets the loop go on, so one missing error does
            // not hide the remaining cases.
            ADD_FAILURE() << "no error for: " << c.reason;
        } catch (const SongFormatError& e) {
            EXPECT_EQ(e.reason(), c.reason);
            EXPECT_EQ(e.line(), c.line) << c.reason;
            EXPECT_EQ(e.column(), c.column) << c.reason;
            if (!c.message.empty()) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        }
    }
}

TEST(TextSongDataReader, ErrorTextsShowControlCharactersAndStayShort) {
    try {
        // The quoted value is cut after 40 characters and marked with dots, so the control
        // character at position 101 does not appear.
        Read(SongText({NoteLine(0, 0, {{9, std::string(100, 'Q') + "\x01"}})}));
        FAIL();
    } catch (const SongFormatError& e) {
        EXPECT_EQ(e.reason(), "Wrong Platform Type: \"" + std::string(40, 'Q') + "...\"");
    }
    try {
        Read(SongText({NoteLine(0, 0, {{3, "1\x02"}})}));
        FAIL();
    } catch (const SongFormatError& e) {
        // The control byte is shown as the four visible characters \x02, which keeps the message
        // printable.
        EXPECT_EQ(e.reason(), "Not a number: \"1\\x02\"");
    }
}

// A process locale whose decimal mark is a comma must not change what a number means.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // With a null name setlocale only asks for the current locale. The answer is copied into a
        // string because a later setlocale call may overwrite the text it points to.
        previousC_ = std::setlocale(LC_ALL, nullptr);
        // The new locale takes ownership of the facet, so nothing here deletes it. A locale made
        // this way has no name, so setting it globally leaves the C locale alone, which is why
        // that one is changed separately below.
        previousCpp_ = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"})
            if (std::setlocale(LC_ALL, name)) return;
        // No such locale is installed: build one in a temporary folder when the tools are there.
        const auto dir = std::filesystem::temp_directory_path() / "rr-locale";
        std::filesystem::create_directories(dir);
        const std::string build = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // A locale built by an earlier run is reused. If localedef is absent or fails, the C
        // locale stays as it was and the test finds this out through CLocaleUsesComma.
        if (!std::filesystem::exists(dir / "de_DE.UTF-8") && std::system(build.c_str()) != 0) return;
        // LOCPATH has to be set before setlocale, since the C library looks for the new locale in
        // that folder.
        setenv("LOCPATH", dir.c_str(), 1);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    void TearDown() override {
        std::setlocale(LC_ALL, previousC_.c_str());
        std::locale::global(previousCpp_);
        unsetenv("LOCPATH");
    }
    static bool CLocaleUsesComma() { return std::localeconv()->decimal_point[0] == ','; }

    struct CommaPunct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    std::string previousC_;
    std::locale previousCpp_;
};

TEST_F(CommaLocale, NumbersReadTheSame) {
    const NoteList notes = Read(SongText({NoteLine(0, 1.5f, {{3, "-2.75"}})}, "header"));
    EXPECT_FLOAT_EQ(notes[0].time, 1.5f);
    EXPECT_FLOAT_EQ(notes[0].xPlatform, -2.75f);
    EXPECT_THROW(Read(SongText({NoteLine(0, 0, {{3, "2,75"}})})), SongFormatError);
    // The skip comes last so that the checks above still run under the changed C++ locale even
    // when no C locale with a comma could be set.
    if (!CLocaleUsesComma()) GTEST_SKIP() << "no comma-decimal C locale could be set; only the C++ locale was changed";
}

}  // namespace
}  // namespace rr
