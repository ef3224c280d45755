/*
 * Turns the short musical words of a source into numbers: keys, ticks, chord intervals, velocities
 * and key signatures. ParsePitch and ParseChord both start with NoteName, which reads a letter and
 * its accidentals and reports how much it used, so the caller can parse the remainder. A parser
 * accepts its text as a whole or returns nullopt; leftover characters are not ignored. The
 * functions share constant tables but no changing state.
 */
#include "tools/arrange/Notation.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

namespace rr::arrange {
namespace {

// Pitch class of a note letter, or -1.
int LetterClass(char c) {
    switch (c) {
        case 'C': case 'c': return 0;
        case 'D': case 'd': return 2;
        case 'E': case 'e': return 4;
        case 'F': case 'f': return 5;
        case 'G': case 'g': return 7;
        case 'A': case 'a': return 9;
        case 'B': case 'b': return 11;
        default: return -1;
    }
}

// A letter and its accidentals from the front of `text`: the pitch class offset and how many
// characters it took, or nothing.
std::optional<std::pair<int, std::size_t>> NoteName(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const int letter = LetterClass(text[0]);
    if (letter < 0) return std::nullopt;
    int offset = letter;
    std::size_t used = 1;
    // At most two accidentals are taken; a third stays in the text and makes the callers refuse
    // it. The offset is not wrapped, so "Cb" gives -1 and "B#" gives 12, which lets ParsePitch
    // land in the neighbouring octave. A first 'b' is the note, later ones are flats: "bb" is B
    // flat.
    while (used < text.size() && used <= 2 && (text[used] == '#' || text[used] == 'b')) {
        offset += text[used] == '#' ? 1 : -1;
        ++used;
    }
    return std::pair{offset, used};
}

bool AllDigits(std::string_view s) {
    // Refusing empty text here lets ParsePitch read the first octave digit without a check of its
    // own.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<std::int64_t> Whole(std::string_view s) {
    // With at most nine digits the conversion cannot overflow, so its result needs no check, and
    // the products in ParseLength start from small factors.
    if (!AllDigits(s) || s.size() > 9) return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

struct Quality {
    std::string_view name;
    // Semitones above the root, rising; 14 is the ninth, an octave above 2.
    std::array<int, 6> intervals;  // -1 ends the list
};

// Chord qualities by the text after the root; matched whole.
constexpr std::array<Quality, 25> kQualities = {{
    {"maj9", {0, 4, 7, 11, 14, -1}}, {"maj7", {0, 4, 7, 11, -1, -1}}, {"maj", {0, 4, 7, -1, -1, -1}},
    {"mmaj7", {0, 3, 7, 11, -1, -1}}, {"madd9", {0, 3, 7, 14, -1, -1}}, {"m7b5", {0, 3, 6, 10, -1, -1}},
    {"min7", {0, 3, 7, 10, -1, -1}}, {"min", {0, 3, 7, -1, -1, -1}}, {"m9", {0, 3, 7, 10, 14, -1}},
    {"m7", {0, 3, 7, 10, -1, -1}}, {"m6", {0, 3, 7, 9, -1, -1}}, {"m", {0, 3, 7, -1, -1, -1}},
    {"dim7", {0, 3, 6, 9, -1, -1}}, {"dim", {0, 3, 6, -1, -1, -1}}, {"aug", {0, 4, 8, -1, -1, -1}},
    {"+", {0, 4, 8, -1, -1, -1}}, {"sus2", {0, 2, 7, -1, -1, -1}}, {"sus4", {0, 5, 7, -1, -1, -1}},
    {"sus", {0, 5, 7, -1, -1, -1}}, {"7sus4", {0, 5, 7, 10, -1, -1}}, {"add9", {0, 4, 7, 14, -1, -1}},
    {"7", {0, 4, 7, 10, -1, -1}}, {"6", {0, 4, 7, 9, -1, -1}}, {"9", {0, 4, 7, 10, 14, -1}},
    {"5", {0, 7, -1, -1, -1, -1}},
}};

// In C++ the remainder of a negative number is negative or zero, so 12 is added and the remainder
// taken again: -1 becomes 11.
int PitchClass(int value) { return ((value % 12) + 12) % 12; }

}  // namespace

std::optional<int> ParsePitch(std::string_view text) {
    const auto name = NoteName(text);
    if (!name) return std::nullopt;
    std::string_view octaveText = text.substr(name->second);
    bool negative = false;
    if (!octaveText.empty() && octaveText[0] == '-') {
        negative = true;
        octaveText.remove_prefix(1);
    }
    // One digit is the limit, so "C10" is refused here before the range check.
    if (!AllDigits(octaveText) || octaveText.size() > 1) return std::nullopt;
    const int octave = (negative ? -1 : 1) * (octaveText[0] - '0');
    // Octave -1 starts at key 0, hence the + 1: "F#5" is 6 * 12 + 6 = 78, and "Cb4" is 60 - 1 =
    // 59. The range check has to follow the accidental, since "G9" is 127 and fits but "G#9" does
    // not.
    const int key = (octave + 1) * 12 + name->first;
    if (key < 0 || key > 127) return std::nullopt;
    return key;
}

std::string PitchName(int key) {
    static constexpr std::array<const char*, 12> kNames = {"C", "C#", "D", "D#", "E", "F",
                                                           "F#", "G", "G#", "A", "A#", "B"};
    // Black keys are named as sharps, so "Bb3" read by ParsePitch comes back as "A#3". Key 60
    // gives 60 / 12 - 1 = 4.
    return std::string(kNames[static_cast<std::size_t>(PitchClass(key))]) + std::to_string(key / 12 - 1);
}

std::optional<Tick> ParseLength(std::string_view text) {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
    // The slash is looked for first and both sides must be plain digits, so "1.5/2" is refused.
    if (const auto slash = text.find('/'); slash != std::string_view::npos) {
        const auto top = Whole(text.substr(0, slash));
        const auto bottom = Whole(text.substr(slash + 1));
        if (!top || !bottom || *bottom == 0) return std::nullopt;
        numerator = *top;
        denominator = *bottom;
    } else if (const auto dot = text.find('.'); dot != std::string_view::npos) {
        const std::string_view fraction = text.substr(dot + 1);
        // ".5" counts as 0.5, but "1." is refused because Whole does not take an empty fraction.
        const auto whole = dot == 0 ? std::optional<std::int64_t>(0) : Whole(text.substr(0, dot));
        const auto part = Whole(fraction);
        if (!whole || !part || fraction.size() > 6) return std::nullopt;
        // Keeps the decimal exact as a fraction: "1.5" becomes 15 over 10, with no floating-point
        // rounding.
        for (std::size_t i = 0; i < fraction.size(); ++i) denominator *= 10;
        numerator = *whole * denominator + *part;
    } else {
        const auto whole = Whole(text);
        if (!whole) return std::nullopt;
        numerator = *whole;
    }
    const std::int64_t scaled = numerator * kTicksPerQuarter;
    // A length that does not fall on a tick is refused, not rounded, so lengths added together
    // cannot drift. Zero is refused here too.
    if (numerator <= 0 || scaled % denominator != 0) return std::nullopt;
    return scaled / denominator;
}

std::optional<Chord> ParseChord(std::string_view text) {
    Chord chord;
    chord.symbol = std::string(text);
    std::string_view rest = text;
    std::string_view bassText;
    // Splits at the first slash only; in "C/E/G" the bass text is "E/G", which the length check
    // below refuses.
    if (const auto slash = rest.find('/'); slash != std::string_view::npos) {
        bassText = rest.substr(slash + 1);
        rest = rest.substr(0, slash);
    }
    const auto root = NoteName(rest);
    if (!root) return std::nullopt;
    chord.root = PitchClass(root->first);
    // NoteName takes accidentals greedily, so "Bb5" is B flat with quality "5". "F#m7b5" leaves
    // "m7b5" after root 6 and gets the intervals 0, 3, 6 and 10.
    const std::string_view quality = rest.substr(root->second);
    const Quality* found = nullptr;
    if (quality.empty()) {
        // Depends on "maj" staying third in kQualities; an entry inserted before it would change
        // what a bare "C" means.
        found = &kQualities[2];  // major
    } else {
        for (const Quality& q : kQualities)
            if (q.name == quality) found = &q;
    }
    if (!found) return std::nullopt;
    for (int interval : found->intervals)
        if (interval >= 0) chord.intervals.push_back(interval);
    chord.bass = chord.root;
    // Looks for the slash again instead of testing bassText, so that "C/" fails for its empty bass
    // and is not read as plain C.
    if (text.find('/') != std::string_view::npos) {
        const auto bass = NoteName(bassText);
        if (!bass || bass->second != bassText.size()) return std::nullopt;
        chord.bass = PitchClass(bass->first);
    }
    return chord;
}

std::optional<int> ParseDynamic(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, int>, 8> kLevels = {{
        {"ppp", 28}, {"pp", 40}, {"p", 55}, {"mp", 70}, {"mf", 85}, {"f", 100}, {"ff", 112}, {"fff", 124},
    }};
    for (const auto& [name, velocity] : kLevels)
        if (name == text) return velocity;
    return std::nullopt;
}

std::optional<KeySignature> ParseKey(std::string_view tonic, std::string_view mode) {
    // Both tables run in fifths from seven flats to seven sharps, so a key's place minus 7 is its
    // sharp count. "G" major is at index 8 and gives 1, "F" major at 6 gives -1, and "F#" minor at
    // 10 gives 3.
    static constexpr std::array<std::string_view, 15> kMajor = {"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                                                "G",  "D",  "A",  "E",  "B",  "F#", "C#"};
    static constexpr std::array<std::string_view, 15> kMinor = {"Ab", "Eb", "Bb", "F",  "C",  "G",  "D", "A",
                                                                "E",  "B",  "F#", "C#", "G#", "D#", "A#"};
    const bool minor = mode == "minor";
    if (!minor && mode != "major") return std::nullopt;
    const auto& table = minor ? kMinor : kMajor;
    // The match is exact, so a lower-case tonic is refused, as is a key missing from the table.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == tonic) return KeySignature{static_cast<int>(i) - 7, minor};
    return std::nullopt;
}

}  // namespace rr::arrange
