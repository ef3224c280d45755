/*
 * Turns the tab-separated song text into a NoteList in a single pass. Read walks the line feeds
 * after the header, hands each line to a LineReader that cuts it into columns, and ReadNote
 * converts those columns into one NoteData. Every check on a line ends in LineReader's Fail, which
 * throws with line, column and field name, so the first bad value ends the read and the notes
 * gathered so far are dropped. The columns are views into the caller's text, which must stay alive
 * until Read returns.
 */
#include "game/song/TextSongDataReader.h"

#include "game/song/SongFormatError.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace rr {
namespace {

// Sizes both the name table and a line's column array. A column added without a name would leave a
// null pointer in the table for Fail to pick up.
constexpr int kColumns = TextSongDataReader::kColumnCount;

// The field each column fills, for error messages ("ignored" for column 1).
constexpr std::array<const char*, kColumns> kFieldNames = {
    "id", "ignored", "time", "xPlatform", "xSpeed", "xMin", "xMax", "yPlatform", "yChar",
    "platformType", "platformTemplateName", "linkWithTheNext", "twistedCirclesPerZ", "noteTemplateName",
    "beforeNoteDuration", "beforeWallDuration", "beforeLandingDuration",
    "animLandingSpeed", "animLanding", "animRunningStartSpeed", "animRunningStart",
    "animRunningLoopSpeed", "animRunningLoop", "animRunningEndSpeed", "animRunningEnd",
    "animJumpOffSpeed", "animJumpOff", "animInTheAirBeginSpeed", "animInTheAirBegin",
    "animInTheAirLoopSpeed", "animInTheAirLoop", "animDieSpeed", "animDie",
};

// A column's text as an error message shows it: quoted, control characters escaped, long texts cut.
std::string Quote(std::string_view text) {
    constexpr std::size_t kMaxShown = 40;
    std::string out = "\"";
    // Counts bytes of the input, not of the output: a 45-byte text shows its first 40 bytes, then
    // the dots, and an escaped byte still counts as one.
    for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", c);
        else out += static_cast<char>(c);
    }
    if (text.size() > kMaxShown) out += "...";
    return out + "\"";
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One note line cut into its first 33 columns; `line` is its 1-based number for errors.
class LineReader {
public:
    // Cuts at tabs until 33 columns are held. The 33rd ends at the next tab if there is one, so
    // extra columns never leak into it; without a further tab it takes the rest of the line.
    LineReader(std::string_view text, int line) : line_(line) {
        int count = 0;
        std::size_t start = 0;
        while (count < kColumns) {
            const std::size_t tab = text.find('\t', start);
            if (tab == std::string_view::npos) {
                columns_[count++] = text.substr(start);
                break;
            }
            columns_[count++] = text.substr(start, tab - start);
            start = tab + 1;
        }
        // Here count is also the index of the first missing column, so it is a valid place for the
        // error: a line with 3 columns is reported at column 3, xPlatform.
        if (count < kColumns) {
            if (text.empty() || (text.size() == 1 && text[0] == '\r'))
                Fail("Empty line (a song text must not end with a line break)", count);
            Fail(fmt::format("Line has {} columns, {} needed", count, kColumns), count);
        }
    }

    std::string_view Text(int column) const { return columns_[column]; }

    // The number must fill the whole column: "12x" and "1.5" stop from_chars early and are
    // refused, as is a column with nothing but blanks.
    std::int32_t Int(int column) const {
        std::string_view s = Number(column);
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
        if (error == std::errc::result_out_of_range) Fail("Number out of range: " + Quote(Text(column)), column);
        if (error != std::errc{} || end != s.data() + s.size()) Fail("Not a whole number: " + Quote(Text(column)), column);
        return value;
    }

    float Float(int column) const {
        std::string_view s = Number(column);
        // Plain decimals only: no exponent, no "inf" or "nan", no hexadecimal.
        const std::size_t first = !s.empty() && s[0] == '-' ? 1 : 0;
        float value = 0.0f;
        // The first character after the sign must be a digit or a point, which keeps out "inf" and
        // "nan". So "-.5" is read, while "1e5" stops at the 'e' and falls through to the error
        // below.
        if (first < s.size() && (IsDigit(s[first]) || s[first] == '.')) {
            const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
            if (error == std::errc::result_out_of_range) Fail("Number out of range: " + Quote(Text(column)), column);
            if (error == std::errc{} && end == s.data() + s.size()) return value;
        }
        Fail("Not a number: " + Quote(Text(column)), column);
    }

    // The length of a trigger zone: song seconds, 0 to kMaxZoneSeconds. A negative zone turns round
    // and the runner never reaches the platform it belongs to.
    float Duration(int column) const {
        const float value = Float(column);
        // Both ends are allowed: "0" and "10" pass, "-0.1" and "10.5" do not.
        if (!(value >= 0.0f && value <= TextSongDataReader::kMaxZoneSeconds))
            Fail(fmt::format("Duration out of range: {} (0 to {} s)", Quote(Text(column)),
                             TextSongDataReader::kMaxZoneSeconds),
                 column);
        return value;
    }

    // Compares the text exactly as it stands, unlike the numbers: "b" or "B" followed by a blank
    // is an error.
    PlatformType Platform(int column) const {
        const std::string_view s = Text(column);
        if (s == "B") return PlatformType::Bot;
        if (s == "R") return PlatformType::SlopRight;
        if (s == "L") return PlatformType::SlopLeft;
        if (s == "T") return PlatformType::Twist;
        Fail("Wrong Platform Type: " + Quote(s), column);
    }

private:
    // The column without surrounding blanks and without a leading '+', which from_chars refuses.
    std::string_view Number(int column) const {
        std::string_view s = TrimBlanks(Text(column));
        if (!s.empty() && s[0] == '+') {
            s.remove_prefix(1);
            // Without this check "+-5" would lose its plus and be read as -5.
            if (s.empty() || s[0] == '-' || s[0] == '+') Fail("Not a number: " + Quote(Text(column)), column);
        }
        return s;
    }

    // Being noreturn lets Float and Platform end in a call to it without a return value. The
    // column indexes the name table, so it must be 0 to 32.
    [[noreturn]] void Fail(const std::string& reason, int column) const {
        throw SongFormatError(reason, line_, column, kFieldNames[static_cast<std::size_t>(column)]);
    }

    // Views into the line, not copies.
    std::array<std::string_view, kColumns> columns_{};
    int line_;
};

// Reads the columns in ascending order, so a line with several bad columns is reported at the
// leftmost one. The numbers here are positions in the file; moving one means moving its entry in
// kFieldNames too.
NoteData ReadNote(const LineReader& in) {
    NoteData note;
    note.id = in.Int(0);
    note.time = in.Float(2);
    note.xPlatform = in.Float(3);
    note.xSpeed = in.Float(4);
    note.xMin = in.Float(5);
    note.xMax = in.Float(6);
    note.yPlatform = in.Float(7);
    note.yChar = in.Float(8);
    note.platformType = in.Platform(9);
    note.platformTemplateName.assign(in.Text(10));
    // Any whole number but 0 links the note, so "2" and "-1" count as yes.
    note.linkWithTheNext = in.Int(11) != 0;
    note.twistedCirclesPerZ = in.Float(12);  // the file has it before the note template's name
    note.noteTemplateName.assign(in.Text(13));
    note.beforeNoteDuration = in.Duration(14);
    note.beforeWallDuration = in.Duration(15);
    note.beforeLandingDuration = in.Duration(16);
    note.animLandingSpeed = in.Float(17);
    note.animLanding.assign(in.Text(18));
    note.animRunningStartSpeed = in.Float(19);
    note.animRunningStart.assign(in.Text(20));
    note.animRunningLoopSpeed = in.Float(21);
    note.animRunningLoop.assign(in.Text(22));
    note.animRunningEndSpeed = in.Float(23);
    note.animRunningEnd.assign(in.Text(24));
    note.animJumpOffSpeed = in.Float(25);
    note.animJumpOff.assign(in.Text(26));
    note.animInTheAirBeginSpeed = in.Float(27);
    note.animInTheAirBegin.assign(in.Text(28));
    note.animInTheAirLoopSpeed = in.Float(29);
    note.animInTheAirLoop.assign(in.Text(30));
    note.animDieSpeed = in.Float(31);
    note.animDie.assign(in.Text(32));
    return note;
}

}  // namespace

NoteList TextSongDataReader::Read(std::string_view text) {
    std::vector<NoteData> notes;
    // Each line feed starts one note line, so this is the exact count: a header and two notes hold
    // two line feeds.
    notes.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));

    std::size_t lineEnd = text.find('\n');
    int lineNumber = 1;  // the header
    // A text without a line feed is a header alone and gives an empty list. A line feed at the
    // very end starts one more, empty line, which LineReader refuses.
    while (lineEnd != std::string_view::npos) {
        const std::size_t start = lineEnd + 1;
        lineEnd = text.find('\n', start);
        const std::string_view line =
            text.substr(start, lineEnd == std::string_view::npos ? std::string_view::npos : lineEnd - start);
        notes.push_back(ReadNote(LineReader(line, ++lineNumber)));
    }
    return NoteList(std::move(notes));
}

}  // namespace rr
