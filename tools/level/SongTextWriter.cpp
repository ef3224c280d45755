/*
 * Turns notes into tab-separated text by appending to one string. WriteSongText puts down the
 * header, then WriteNote adds each note through a LineWriter, which places the tabs and rejects
 * values the format can't carry. The order of the calls in WriteNote and the names in
 * SongTextHeader must stay in step, since nothing checks one against the other.
 */
#include "tools/level/SongTextWriter.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace rr::level {
namespace {

// Appends the columns of one line to a string it doesn't own, so that string must outlive it. The
// methods return the writer itself, which lets WriteNote chain a whole line; the note index serves
// error messages only.
class LineWriter {
public:
    LineWriter(std::string& out, std::size_t note) : out_(out), note_(note) {}

    LineWriter& Int(std::int32_t value) {
        Separate();
        // The longest value, -2147483648, takes 11 characters, so to_chars can't run out of room.
        char buffer[16];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        out_.append(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
        return *this;
    }

    LineWriter& Float(float value, const char* field) {
        if (!std::isfinite(value))
            throw SongTextWriteError("note " + std::to_string(note_) + ": " + field + " is not a finite number");
        Separate();
        // Fixed notation: the reader takes plain decimals only. The shortest form round-trips.
        char buffer[64];
        // Fixed notation makes very large and very small floats long: the largest has 39 digits
        // and the tiniest need nearly 50 characters, all within the 64 bytes.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        out_.append(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
        return *this;
    }

    LineWriter& Text(std::string_view value, const char* field) {
        if (value.find_first_of("\t\n") != std::string_view::npos)
            throw SongTextWriteError("note " + std::to_string(note_) + ": " + field +
                                     " holds a tab or a line feed, which would break the line");
        Separate();
        out_.append(value);
        return *this;
    }

private:
    void Separate() {
        // The tab goes before each column except the first, so a line never ends in a spare tab.
        // An empty text still counts as a column: id 7 with an empty label and time 1.5 gives 7,
        // two tabs, then 1.5.
        if (columns_++ > 0) out_ += '\t';
    }

    std::string& out_;
    std::size_t note_;
    int columns_ = 0;
};

char PlatformLetter(PlatformType type, std::size_t note) {
    switch (type) {
        case PlatformType::Bot: return 'B';
        case PlatformType::SlopLeft: return 'L';
        case PlatformType::SlopRight: return 'R';
        case PlatformType::Twist: return 'T';
        case PlatformType::Unknown: break;
    }
    // Unknown, or a number outside the enum, ends up here. Throwing stops a letter being invented
    // for it.
    throw SongTextWriteError("note " + std::to_string(note) + ": platformType has no letter in the song text");
}

void WriteNote(std::string& out, const NoteData& n, std::size_t index) {
    // Worked out before the LineWriter starts, so a type without a letter throws before any column
    // of this note is appended. The closing zero lets the array pass as a C string.
    const char letter[2] = {PlatformLetter(n.platformType, index), '\0'};
    LineWriter(out, index)
        .Int(n.id)
        .Text("", "label")
        .Float(n.time, "time")
        .Float(n.xPlatform, "xPlatform")
        .Float(n.xSpeed, "xSpeed")
        .Float(n.xMin, "xMin")
        .Float(n.xMax, "xMax")
        .Float(n.yPlatform, "yPlatform")
        .Float(n.yChar, "yChar")
        .Text(letter, "platformType")
        .Text(n.platformTemplateName, "platformTemplateName")
        .Int(n.linkWithTheNext ? 1 : 0)
        .Float(n.twistedCirclesPerZ, "twistedCirclesPerZ")  // the text has it before the note template
        .Text(n.noteTemplateName, "noteTemplateName")
        .Float(n.beforeNoteDuration, "beforeNoteDuration")
        .Float(n.beforeWallDuration, "beforeWallDuration")
        .Float(n.beforeLandingDuration, "beforeLandingDuration")
        .Float(n.animLandingSpeed, "animLandingSpeed")
        .Text(n.animLanding, "animLanding")
        .Float(n.animRunningStartSpeed, "animRunningStartSpeed")
        .Text(n.animRunningStart, "animRunningStart")
        .Float(n.animRunningLoopSpeed, "animRunningLoopSpeed")
        .Text(n.animRunningLoop, "animRunningLoop")
        .Float(n.animRunningEndSpeed, "animRunningEndSpeed")
        .Text(n.animRunningEnd, "animRunningEnd")
        .Float(n.animJumpOffSpeed, "animJumpOffSpeed")
        .Text(n.animJumpOff, "animJumpOff")
        .Float(n.animInTheAirBeginSpeed, "animInTheAirBeginSpeed")
        .Text(n.animInTheAirBegin, "animInTheAirBegin")
        .Float(n.animInTheAirLoopSpeed, "animInTheAirLoopSpeed")
        .Text(n.animInTheAirLoop, "animInTheAirLoop")
        .Float(n.animDieSpeed, "animDieSpeed")
        .Text(n.animDie, "animDie");
}

}  // namespace

std::string SongTextHeader() {
    return "id\tlabel\ttime\txPlatform\txSpeed\txMin\txMax\tyPlatform\tyChar\tplatformType\tplatformTemplateName\t"
           "linkWithTheNext\ttwistedCirclesPerZ\tnoteTemplateName\tbeforeNoteDuration\tbeforeWallDuration\t"
           "beforeLandingDuration\tanimLandingSpeed\tanimLanding\tanimRunningStartSpeed\tanimRunningStart\t"
           "animRunningLoopSpeed\tanimRunningLoop\tanimRunningEndSpeed\tanimRunningEnd\tanimJumpOffSpeed\t"
           "animJumpOff\tanimInTheAirBeginSpeed\tanimInTheAirBegin\tanimInTheAirLoopSpeed\tanimInTheAirLoop\t"
           "animDieSpeed\tanimDie";
}

std::string WriteSongText(std::span<const NoteData> notes) {
    std::string out = SongTextHeader();
    // 256 bytes per note is only an estimate to save reallocations; longer lines still fit because
    // the string grows.
    out.reserve(out.size() + notes.size() * 256);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The line feed comes before each note, which keeps the end of the text free of one. With
        // no notes the result is the header alone.
        out += '\n';
        WriteNote(out, notes[i], i);
    }
    return out;
}

}  // namespace rr::level
