/*
 * Translates between General MIDI numbers and names through three constant tables: programs, kits
 * and percussion keys. The three Find lookups share one path: text that starts with a digit goes
 * to Number, which accepts or refuses it by range, and other text is searched for in the table.
 * Program names are folded before they are compared, while kit and drum names must match exactly.
 * Text that fits neither way gives nullopt, and no state is kept between calls.
 */
#include "tools/arrange/GeneralMidi.h"

#include <array>
#include <charconv>
#include <string>
#include <utility>

namespace rr::arrange {
namespace {

// The position is the program number, so the order is data: leaving out one string would still
// compile, shift each later name down by one and leave an empty name at the end.
constexpr std::array<std::string_view, 128> kPrograms = {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavinet",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordion", "Harmonica",
    "Tango Accordion",
    "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
    "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics",
    "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass", "Slap Bass 1",
    "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "Synth Strings 1", "Synth Strings 2", "Choir Aahs", "Voice Oohs",
    "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)", "Lead 5 (charang)",
    "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)", "Pad 5 (bowed)", "Pad 6 (metallic)",
    "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)", "FX 5 (brightness)",
    "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
    "Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter", "Applause",
    "Gunshot",
};

// FindKit compares without folding, so names here stay lower case and unpunctuated. They must
// start with a letter, because a leading digit sends the text to Number and the table is not
// searched.
constexpr std::array<std::pair<std::string_view, int>, 8> kKits = {{
    {"standard", 0}, {"room", 8}, {"power", 16}, {"electronic", 24}, {"tr808", 25}, {"jazz", 32}, {"brush", 40},
    {"orchestra", 48},
}};

// Order does not matter here, but the count does: with fewer than 41 entries the spare ones would
// be an empty name with key 0, which empty text would match. As with the kits, a name must not
// start with a digit.
constexpr std::array<std::pair<std::string_view, int>, 41> kDrums = {{
    {"kick", 36},     {"kick2", 35},     {"snare", 38},   {"snare2", 40},  {"rim", 37},       {"clap", 39},
    {"hat", 42},      {"pedalhat", 44},  {"openhat", 46}, {"crash", 49},   {"crash2", 57},    {"ride", 51},
    {"bell", 53},     {"china", 52},     {"splash", 55},  {"tom1", 50},    {"tom2", 48},      {"tom3", 47},
    {"tom4", 45},     {"floor", 43},     {"floor2", 41},  {"tamb", 54},    {"cowbell", 56},   {"vibraslap", 58},
    {"bongo", 60},    {"bongo2", 61},    {"mconga", 62},  {"conga", 63},   {"conga2", 64},    {"timbale", 65},
    {"timbale2", 66}, {"agogo", 67},     {"agogo2", 68},  {"cabasa", 69},  {"shaker", 70},    {"claves", 75},
    {"block", 76},    {"block2", 77},    {"mtriangle", 80}, {"triangle", 81}, {"ride2", 59},
}};

// Letters and digits only, lower case: how names are compared.
std::string Folded(std::string_view text) {
    // "Acoustic Guitar (nylon)" and "acoustic-guitar-nylon" both become "acousticguitarnylon".
    // Digits are kept because they alone tell "Electric Piano 1" from "Electric Piano 2".
    std::string out;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    }
    return out;
}

// Accepts text only if all of it is a number from low to high, both included. The check on end
// refuses trailing characters such as "12x", and a value too large for int comes back as an error.
std::optional<int> Number(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

std::string_view ProgramName(int program) {
    // The range is tested before the cast, since a negative program would turn into a huge index.
    return program >= 0 && program < 128 ? kPrograms[static_cast<std::size_t>(program)] : std::string_view("?");
}

std::optional<int> FindProgram(std::string_view text) {
    // The first digit settles the matter: "12 string" is refused, not searched for as a name. No
    // program name starts with a digit, so none is out of reach.
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') return Number(text, 0, 127);
    const std::string wanted = Folded(text);
    // Text without letters or digits folds to an empty string and matches nothing, since each
    // table name keeps some letters.
    for (std::size_t i = 0; i < kPrograms.size(); ++i)
        if (Folded(kPrograms[i]) == wanted) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> FindKit(std::string_view text) {
    // A number need not belong to a named kit: "7" gives 7 although kKits has no such entry.
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') return Number(text, 0, 127);
    for (const auto& [name, program] : kKits)
        if (name == text) return program;
    return std::nullopt;
}

std::optional<int> FindDrum(std::string_view text) {
    // The named keys run from 35 to 81 with holes, so keys such as 27 or 74 can be reached by
    // number only.
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') return Number(text, 27, 87);
    for (const auto& [name, key] : kDrums)
        if (name == text) return key;
    return std::nullopt;
}

bool IsStrongDrum(int key) {
    // The keys are listed one by one because the hats 42, 44 and 46 lie between the toms, so a
    // range would let them in. Any other value, even one that is no MIDI key, is simply not
    // strong.
    switch (key) {
        case 35: case 36:                                // kicks
        case 38: case 39: case 40:                       // snares and clap
        case 41: case 43: case 45: case 47: case 48: case 50:  // toms
        case 49: case 57:                                // crashes
            return true;
        default:
            return false;
    }
}

}  // namespace rr::arrange
