// The arrangement source: what a good one reads into, and what each kind of bad line says.

#include "tools/arrange/ArrangeError.h"
#include "tools/arrange/ArrangementParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rr::arrange {
namespace {

// Line numbers matter to the error table below: keep it in step with this text.
const char* const kSong =
    "title  Test Song\n"                                   // 1
    "tempo  140\n"                                         // 2
    "time   3/4\n"                                         // 3
    "key    E minor\n"                                     // 4
    "part lead  melody  program flute pan -20\n"           // 5
    "part keys  harmony program 4 range C3-C5\n"           // 6
    "part drums drums   kit brush\n"                       // 7
    "part bass  bass    program acoustic-bass\n"           // 8
    "pattern harmony arp 1 2 3 | 2 1 2\n"                  // 9
    "pattern bass walk 1-5\n"                              // 10
    "pattern drums beat\n"                                 // 11
    "  kick  x . . . . .\n"                                // 12
    "  hat   x x x\n"                                      // 13
    "section A\n"                                          // 14
    "  dynamics p..f\n"                                    // 15
    "  chords | Em | Am D | % |\n"                         // 16
    "  lead   | E5:2 F#5:1 | G5 A5 B5:1 | B5:3~ |\n"       // 17
    "  lead   | B5:2 r:1 |\n"                              // 18
    "  keys   arp\n"                                       // 19
    "  drums  | beat | rest | % | beat |\n"                // 20
    "  chords | N.C. |\n"                                  // 21
    "section B like A\n"                                   // 22
    "  transpose 2\n"                                      // 23
    "  bass   walk\n"                                      // 24
    "  chart  bass beat\n"                                 // 25
    "form A*2 B\n";                                        // 26

// Splits at line ends, so that line n of the text is at index n - 1. Text after the last line end
// would be dropped; kSong ends with one, so its form line is kept.
std::vector<std::string> Lines(const char* text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char* c = text; *c; ++c) {
        if (*c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += *c;
        }
    }
    return lines;
}

// The reverse of Lines: each line gets its line end back, so a text split and joined without a
// change is the same as before.
std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
}

TEST(ArrangementParser, ReadsHeaderPartsPatternsSectionsAndForm) {
    // The text is parsed from memory. The second argument is just the name that errors put in
    // front of the line number.
    const Arrangement song = ParseArrangement(kSong, "song.arr");
    EXPECT_EQ(song.title, "Test Song");
    EXPECT_EQ(song.microsecondsPerQuarter, 428571);  // 60 000 000 / 140, rounded
    // A quarter note is 480 ticks, so a bar of 3/4 has 1440.
    EXPECT_EQ(song.barTicks(), 3 * 480);
    // E minor has the key signature of G major, one sharp.
    EXPECT_EQ(song.keySharps, 1);
    EXPECT_TRUE(song.minor);

    ASSERT_EQ(song.parts.size(), 4u);
    EXPECT_EQ(song.parts[0].program, 73);  // flute, by name
    // The source counts pan from the centre, while the part stores the MIDI value, where the
    // centre is 64: 64 - 20 = 44.
    EXPECT_EQ(song.parts[0].pan, 44);
    EXPECT_EQ(song.parts[0].channel, 0);
    EXPECT_EQ(song.parts[1].channel, 1);
    // Octaves are numbered so that C4 is key 60, which makes C3 48 and C5 72.
    EXPECT_EQ(song.parts[1].low, 48);
    EXPECT_EQ(song.parts[1].high, 72);
    EXPECT_EQ(song.parts[2].channel, 9);  // drums
    EXPECT_EQ(song.parts[2].program, 40);
    EXPECT_EQ(song.parts[3].channel, 2);  // the next free channel after the drums took none
    EXPECT_EQ(song.harmonyPatterns.at("arp").steps, "123212");  // '|' and blanks are for the eye
    ASSERT_EQ(song.drumPatterns.at("beat").rows.size(), 2u);
    // Rows keep the order of the source, so index 1 is the hat, whose General MIDI key is 42.
    EXPECT_EQ(song.drumPatterns.at("beat").rows[1].key, 42);

    const Section& a = song.sections[0];
    // The first chords line gives three bars and the later one a fourth. Lines of the same name in
    // a section add up, even with other lines between them.
    EXPECT_EQ(a.bars, 4);
    // The levels p and f are stored as numbers, 55 and 100, and p..f runs from one to the other.
    EXPECT_EQ(a.dynamics.from, 55);
    EXPECT_EQ(a.dynamics.to, 100);
    ASSERT_EQ(a.chords.size(), 4u);
    ASSERT_EQ(a.chords[1].size(), 2u);  // two chords share the bar: 720 ticks each
    EXPECT_EQ(a.chords[1][1].start, 720);
    EXPECT_EQ(a.chords[1][1].chord->symbol, "D");
    // Bar 3 takes over both chords of bar 2, so it has two entries although the source shows a
    // single sign.
    EXPECT_EQ(a.chords[2].size(), 2u);  // '%' repeats the bar before
    EXPECT_FALSE(a.chords[3][0].chord.has_value());  // N.C.
    const auto& lead = a.parts.at("lead").melody;
    ASSERT_EQ(lead.size(), 4u);  // two lines of one part join
    ASSERT_EQ(lead[1].size(), 3u);
    // The length comes from F#5:1 at the end of the bar before, so it carries over a bar line. G5
    // then takes ticks 0 to 480 and A5 starts at 480.
    EXPECT_EQ(lead[1][0].length, 480);  // a note without a length keeps the last one given
    EXPECT_EQ(lead[1][1].start, 480);
    EXPECT_EQ(lead[1][2].key, 83);  // B5
    // The mark ~ ties this B5 to the B5 that opens the next bar, which stands on the next lead
    // line of the source.
    EXPECT_TRUE(lead[2][0].tie);
    EXPECT_EQ(a.parts.at("keys").patterns, std::vector<std::string>(4, "arp"));  // one name: every bar
    // The % in bar 3 repeats bar 2, which is a rest, and not the last pattern that sounded.
    EXPECT_EQ(a.parts.at("drums").patterns, (std::vector<std::string>{"beat", "rest", "rest", "beat"}));

    const Section& b = song.sections[1];  // like A, with changes
    EXPECT_EQ(b.transpose, 2);
    // The melody of B equals that of A although B is transposed by 2. The parser keeps the
    // transposition beside the notes and does not move their keys.
    EXPECT_EQ(b.parts.at("lead").melody, lead);
    EXPECT_EQ(b.parts.at("bass").patterns.size(), 4u);
    EXPECT_EQ(b.chart, (std::vector<std::string>{"bass", "beat"}));
    // The form holds indices into the sections, with repeats written out: A*2 gives 0, 0 and B
    // gives 1.
    EXPECT_EQ(song.form, (std::vector<std::size_t>{0, 0, 1}));
}

// One way to spoil kSong. Only one line differs from the good text, so the expected error can be
// traced to that change.
struct BadLine {
    int line;                 ///< which line of kSong is replaced (0: none)
    std::string replacement;  ///< the new text of that line ("" removes it)
    std::string message;      ///< the whole error, place included
};

TEST(ArrangementParser, BadLinesGetTheFileTheLineAndWhatIsWrong) {
    const std::vector<BadLine> cases = {
        {2, "tmepo 140", "song.arr:2: unknown word 'tmepo' (expected title, source, mood, tempo, time, key, part, "
                         "pattern, section or form)"},
        {2, "tempo 0", "song.arr:2: tempo '0' is not a number of beats a minute from 20 to 300"},
        {2, "tempo fast", "song.arr:2: tempo 'fast' is not a number of beats a minute from 20 to 300"},
        {3, "time 5/3", "song.arr:3: time '5/3' is not a time signature like 4/4, 3/4 or 6/8"},
        {4, "key H major", "song.arr:4: key 'H major' is not a key like 'G major' or 'F# minor'"},
        {5, "part lead melody pan 0", "song.arr:5: part 'lead' needs a program (a General MIDI name or number)"},
        {5, "part lead tune program 1", "song.arr:5: 'tune' is not a kind of part (melody, harmony, bass or drums)"},
        {5, "part lead melody program kazoo", "song.arr:5: program 'kazoo' is neither a General MIDI name nor 0-127"},
        {5, "part lead melody program 1 volume 200", "song.arr:5: volume '200' is not a whole number from 0 to 127"},
        {6, "part lead harmony program 1", "song.arr:6: part 'lead' is defined twice"},
        {6, "part keys harmony program 4 range C3-E3", "song.arr:6: range 'C3-E3' is not two pitches an octave or more apart, like C3-C5"},
        {7, "part drums drums kit cardboard", "song.arr:7: kit 'cardboard' is not one of standard, room, power, electronic, tr808, jazz, brush, orchestra (or 0-127)"},
        {9, "pattern harmony arp 1 2 z", "song.arr:9: pattern 'arp': step 'z' is not one of \".-x123456789\""},
        {9, "pattern harmony arp 1 2 3 4 3 2 1", "song.arr:9: pattern 'arp' has 7 steps, which do not split a bar of 3/4 evenly"},
        {10, "pattern bass root 1", "song.arr:10: bass pattern 'root' is defined twice (it is built in)"},
        {12, "  cowbel x . . . . .", "song.arr:12: 'cowbel' is not a drum (kick, snare, hat, openhat, crash, ride, tom1... or 27-87)"},
        {17, "  lead   | E5:2 F#5:1 | G5 A5 B5:2 | B5:3~ |", "song.arr:17: bar 2 of 'lead' holds 4 quarter notes; a bar of 3/4 holds 3"},
        {17, "  lead   | E5:2 H5:1 | G5 A5 B5:1 | B5:3~ |", "song.arr:17: 'H5' is not a pitch like C4, F#5 or Bb3, nor a rest r"},
        {17, "  lead   | E5:2 F#5:1/7 | G5 A5 B5:1 | B5:3~ |", "song.arr:17: '1/7' is not a length in quarter notes (like 1, 1.5, 3/4 or 1/3)"},
        {17, "  lead   | % | G5 A5 B5:1 | B5:3~ |", "song.arr:17: bar 1 of 'lead' is '%', but no bar comes before it"},
        {17, "  lead   | E5:2 F#5:1 | G5 A5 B5:1 | B5:3~ | |", "song.arr:17: bar 4 of 'lead' is empty"},
        {17, "  lead   E5:3", "song.arr:17: 'lead' needs its bars: lead | ... | ... |"},
        {18, "  lead   | C6:2 r:1 |", "song.arr:18: 'lead': a tie from B5 leads to C6"},
        {18, "  lead   | B5:3~ |", "song.arr:18: 'lead': the tie on the section's last note has nothing to join"},
        {16, "  chords | Em | Am D | Cmaj13 |", "song.arr:16: 'Cmaj13' is not a chord symbol (like C, Am, G7, F#m7b5, D/F#, E5 or N.C.)"},
        {16, "  chords | Em:2 | Am D | % |", "song.arr:16: the chords of bar 1 take 2 of the bar's 3 quarter notes"},
        {16, "  chords | Em | Am D |", "song.arr:17: 'lead' has 4 bars, but chords has 3"},
        {19, "  keys   | arp | arp |", "song.arr:19: 'keys' has 2 bars, but chords has 4"},
        {19, "  keys   | arp | strum | arp | arp |", "song.arr:19: there is no harmony pattern 'strum'"},
        {19, "  piano  arp", "song.arr:19: 'piano' is neither a part (lead, keys, drums, bass) nor chords, dynamics, transpose or chart"},
        {15, "  dynamics loud", "song.arr:15: dynamics 'loud' is not a level like mf or a change like p..f"},
        {22, "section B like C", "song.arr:22: section 'C' is not defined above this one"},
        {23, "  transpose 13", "song.arr:23: transpose '13' is not a whole number of semitones from -12 to 12"},
        {25, "  chart  tuba", "song.arr:25: the chart cannot follow 'tuba': name parts or 'beat'"},
        {26, "form A C", "song.arr:26: the form names section 'C', which is not defined"},
        {26, "form A*0", "song.arr:26: 'A*0': a repeat is NAME*N with N from 1 to 99"},
        {26, "", "song.arr: the song has no 'form' line"},
        {1, "  title Test Song", "song.arr:1: an indented line belongs under a 'section' or 'pattern drums' line"},
        {22, "section A", "song.arr:22: section 'A' is defined twice"},
    };
    for (const BadLine& c : cases) {
        // Split anew for each case, so that one change does not carry over into the next.
        std::vector<std::string> lines = Lines(kSong);
        // Removing a line moves the ones after it up. The only case that does so takes out the
        // last line, so no other number changes.
        if (c.replacement.empty()) lines.erase(lines.begin() + (c.line - 1));
        else lines[static_cast<std::size_t>(c.line - 1)] = c.replacement;
        try {
            ParseArrangement(Join(lines), "song.arr");
            // Records the failure and goes on, so one run shows all the cases that raise no error.
            // FAIL would leave the test at the first.
            ADD_FAILURE() << "no error for line " << c.line << ": " << c.replacement;
        } catch (const ArrangeError& e) {
            // Compares the whole text, with file and line, so rewording a message in the parser
            // means changing the table too.
            EXPECT_EQ(e.what(), c.message) << "line " << c.line << ": " << c.replacement;
        }
    }
}

TEST(ArrangementParser, CommentsStartAtAHashAfterABlankNotInASharp) {
    std::string text = kSong;
    // Comes before the searches below, because it moves the rest of the text along and would make
    // positions found earlier wrong.
    text.insert(0, "# a whole-line comment\n");
    const auto at = text.find("  keys   arp");
    // The text searched for is 12 characters long, so this lands right behind arp. The blanks in
    // front of the hash are what make it a comment.
    text.insert(at + 12, "   # arpeggios all through");
    const auto again = text.find("Am D");
    // In C#m and D# the hash follows a letter, so it has to be read as a sharp. Taken as a
    // comment, it would cut off the rest of the bar line.
    text.replace(again, 4, "C#m D#");
    const Arrangement song = ParseArrangement(text, "song.arr");
    EXPECT_EQ(song.sections[0].parts.at("keys").patterns[0], "arp");
    // Roots count semitones up from C, which is 0, so C# is 1. This is the first chord of bar 2,
    // where Am stood before.
    EXPECT_EQ(song.sections[0].chords[1][0].chord->root, 1);  // C#, not a comment
}

TEST(ArrangementParser, AMissingFileIsAnErrorNamingIt) {
    try {
        LoadArrangement("/nonexistent/song.arr");
        // Leaves the test at once if nothing was thrown. The catch below takes only ArrangeError,
        // so an exception of another type would fail the test as well.
        FAIL() << "no error";
    } catch (const ArrangeError& e) {
        // Compares the characters, since what() returns a plain C string. No line number is
        // expected, as no line was read.
        EXPECT_STREQ(e.what(), "/nonexistent/song.arr: cannot open the file: No such file or directory");
    }
}

}  // namespace
}  // namespace rr::arrange
