// The arrangement source, line by line:
//   - unindented lines are the song's words (title, tempo, part, pattern, section, form...);
//   - indented lines belong to the section or drum pattern above them;
//   - sections are kept as text until the whole file is read, so patterns and parts may come in
//     any order; then each section is resolved in file order (a 'like' names an earlier one).

#include "tools/arrange/ArrangementParser.h"

#include "engine/io/FileBytes.h"
#include "tools/Tool.h"

#include "tools/arrange/GeneralMidi.h"
#include "tools/arrange/Notation.h"
#include "tools/arrange/ParseSupport.h"
#include "tools/arrange/SectionParser.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <set>

namespace rr::arrange {
namespace {

using detail::FirstWord;
using detail::ParseInt;
using detail::Quoted;
using detail::SourceLine;
using detail::Words;

constexpr int kDrumChannel = 9;
// With 9 and 15 taken, channels 0-8 and 10-14 remain, which gives the limit of 14 pitched parts
// enforced in PartLine.
constexpr int kChartChannel = 15;  // kept free for the chart track

// ASCII only, and no leading digit. Keeping '*' out of names is what lets Form split NAME*N at the
// first star.
bool IsName(std::string_view word) {
    if (word.empty() || (word[0] >= '0' && word[0] <= '9')) return false;
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '\''))
            return false;
    return true;
}

// Words a part may not take because they already have a meaning where part names appear. A part
// called "beat", for instance, could never be a chart source, since that word selects the plain
// beat grid.
bool IsReserved(std::string_view word) {
    return word == "chords" || word == "dynamics" || word == "transpose" || word == "chart" || word == "beat" ||
           word == "rest";
}

// Step grids: the words after the name, joined, with '|' allowed as a visual bar line.
std::string Steps(const std::vector<std::string_view>& words, std::size_t from) {
    std::string steps;
    // The words "x.x. | x.x." become "x.x.x.x.", eight steps; neither spaces nor bar lines count
    // towards the length that Finish checks.
    for (std::size_t i = from; i < words.size(); ++i)
        for (char c : words[i])
            if (c != '|') steps += c;
    return steps;
}

// Good for one parse. Run reads every line first, filling song_ directly where a line stands alone
// and setting text aside where it depends on later lines; Finish then checks and resolves what was
// set aside. The first fault throws, so no partial song gets out.
class Parser {
public:
    Parser(std::string_view text, const std::string& file) : file_(file), lines_(detail::SplitLines(text)) {
        song_.file = file;
    }

    Arrangement Run() {
        // These go in before any line is read, so a source that reuses one of their names meets
        // the duplicate check in PatternLine.
        AddBuiltInPatterns();
        for (const SourceLine& line : lines_) {
            if (line.indented) {
                Indented(line);
                continue;
            }
            // Any unindented line closes the open block, and only a section or drum pattern line
            // opens a new one. An indented line after a one-line bass pattern is therefore an
            // error, not a row of some earlier drum pattern.
            block_ = Block::None;
            TopLevel(line);
        }
        Finish();
        // The song is moved out of the member, which leaves this parser empty; Run must not be
        // called again.
        return std::move(song_);
    }

private:
    enum class Block { None, Section, Drums };

    // Because this never returns, callers can test an optional, call Fail, and dereference the
    // value on the next line without an else.
    [[noreturn]] void Fail(int line, const std::string& why) const { throw ArrangeError(file_, line, why); }

    void AddBuiltInPatterns() {
        song_.harmonyPatterns["pad"] = {"pad", "x", 0};
        song_.bassPatterns["root"] = {"root", "1", 0};
    }

    void Indented(const SourceLine& line) {
        if (block_ == Block::Section) {
            const auto [key, value] = FirstWord(line.text);
            // sections_ cannot be empty here: SectionLine sets the block only after adding its
            // section. The line number travels with the text so that later errors can still point
            // at this line.
            sections_.back().entries.push_back({std::string(key), std::string(value), line.number});
        } else if (block_ == Block::Drums) {
            DrumRow(line);
        } else {
            Fail(line.number, "an indented line belongs under a 'section' or 'pattern drums' line");
        }
    }

    void TopLevel(const SourceLine& line) {
        const auto [word, value] = FirstWord(line.text);
        if (word == "title" || word == "source" || word == "mood") {
            Once(line, word);
            if (value.empty()) Fail(line.number, fmt::format("'{}' needs a text", word));
            (word == "title" ? song_.title : word == "source" ? song_.source : song_.mood) = std::string(value);
        } else if (word == "tempo") {
            Once(line, word);
            Tempo(line, value);
        } else if (word == "time") {
            Once(line, word);
            Time(line, value);
        } else if (word == "key") {
            Once(line, word);
            Key(line, value);
        } else if (word == "part") {
            PartLine(line, value);
        } else if (word == "pattern") {
            PatternLine(line, value);
        } else if (word == "section") {
            SectionLine(line, value);
        } else if (word == "form") {
            Once(line, word);
            // Only stored for now, as the form may come before the sections it names; Finish
            // resolves it through Form.
            formText_ = std::string(value);
            formLine_ = line.number;
        } else {
            Fail(line.number, fmt::format("unknown word {} (expected title, source, mood, tempo, time, key, part, "
                                          "pattern, section or form)",
                                          Quoted(word)));
        }
    }

    // given_ serves twice: a failed insert reveals a repeated word here, and Finish looks in it
    // for the words a song must have.
    void Once(const SourceLine& line, std::string_view word) {
        if (!given_.insert(std::string(word)).second) Fail(line.number, fmt::format("'{}' is given twice", word));
    }

    void Tempo(const SourceLine& line, std::string_view value) {
        double bpm = 0.0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), bpm);
        // The whole value has to be consumed, so "120bpm" fails. The range tests are written
        // negated because from_chars accepts "nan", which compares false with everything and would
        // slip past bpm < 20 || bpm > 300.
        if (value.empty() || error != std::errc() || end != value.data() + value.size() || !(bpm >= 20.0) ||
            !(bpm <= 300.0))
            Fail(line.number, fmt::format("tempo {} is not a number of beats a minute from 20 to 300", Quoted(value)));
        song_.bpm = bpm;
        // 120 beats a minute gives 500000 and 140 gives 428571, rounded to the nearest
        // microsecond. The limits of 20 and 300 keep the result between 200000 and 3000000, which
        // fits the three bytes of a MIDI tempo event.
        song_.microsecondsPerQuarter = static_cast<int>(std::lround(60'000'000.0 / bpm));
    }

    void Time(const SourceLine& line, std::string_view value) {
        const auto slash = value.find('/');
        const auto top = ParseInt(value.substr(0, slash), 1, 16);
        // The test for a missing slash is needed: npos + 1 wraps to 0, so substr would return the
        // whole value again and a lone "4" would be read as 4/4.
        const auto bottom = slash == std::string_view::npos ? std::nullopt : ParseInt(value.substr(slash + 1), 1, 16);
        // Each of these denominators divides the 1920 ticks of a whole note, so barTicks() is
        // exact: 6/8 gives 1920 * 6 / 8 = 1440.
        if (!top || !bottom || (*bottom != 2 && *bottom != 4 && *bottom != 8 && *bottom != 16))
            Fail(line.number, fmt::format("time {} is not a time signature like 4/4, 3/4 or 6/8", Quoted(value)));
        song_.numerator = *top;
        song_.denominator = *bottom;
    }

    void Key(const SourceLine& line, std::string_view value) {
        const auto words = Words(value);
        const auto key = words.size() == 2 ? ParseKey(words[0], words[1]) : std::nullopt;
        if (!key) Fail(line.number, fmt::format("key {} is not a key like 'G major' or 'F# minor'", Quoted(value)));
        song_.keySharps = key->sharps;
        song_.minor = key->minor;
    }

    // Reads name and kind, sets the defaults that depend on the kind, then takes the rest as pairs
    // of setting and value in any order. The channel is given out last, and the part joins the
    // song only once everything has passed.
    void PartLine(const SourceLine& line, std::string_view value) {
        const auto words = Words(value);
        if (words.size() < 2) Fail(line.number, "a part needs a name and a kind: part NAME melody|harmony|bass|drums ...");
        Part part;
        part.name = std::string(words[0]);
        part.line = line.number;
        if (!IsName(words[0]) || IsReserved(words[0]))
            Fail(line.number, fmt::format("{} cannot name a part", Quoted(words[0])));
        if (song_.FindPart(part.name)) Fail(line.number, fmt::format("part '{}' is defined twice", part.name));
        if (words[1] == "melody") part.kind = PartKind::Melody;
        else if (words[1] == "harmony") part.kind = PartKind::Harmony;
        else if (words[1] == "bass") part.kind = PartKind::Bass;
        else if (words[1] == "drums") part.kind = PartKind::Drums;
        else Fail(line.number, fmt::format("{} is not a kind of part (melody, harmony, bass or drums)", Quoted(words[1])));
        // Set ahead of the settings loop so that a range setting can replace them.
        part.low = part.kind == PartKind::Bass ? 28 : 55;  // E1-E3 for bass, G3-G5 for chords
        part.high = part.kind == PartKind::Bass ? 52 : 79;
        // Whether a sound has been chosen. Drums start out satisfied because program 0 is the
        // standard kit; other parts must name a program, and the check after the loop insists on
        // it.
        bool program = part.kind == PartKind::Drums;
        for (std::size_t i = 2; i < words.size(); i += 2) {
            const std::string_view attribute = words[i];
            if (i + 1 >= words.size()) Fail(line.number, fmt::format("'{}' needs a value", attribute));
            const std::string_view v = words[i + 1];
            // Reads the current value as a whole number within the given limits, naming the
            // setting in the error.
            auto number = [&](int low, int high) {
                const auto n = ParseInt(v, low, high);
                if (!n) Fail(line.number, fmt::format("{} {} is not a whole number from {} to {}", attribute, Quoted(v), low, high));
                return *n;
            };
            // The part's kind belongs to the condition, so a setting used on the wrong kind falls
            // through to the final else: "kit" on a bass part is reported as not a setting of a
            // bass part.
            if (attribute == "program" && part.kind != PartKind::Drums) {
                const auto p = FindProgram(v);
                if (!p) Fail(line.number, fmt::format("program {} is neither a General MIDI name nor 0-127", Quoted(v)));
                part.program = *p;
                program = true;
            } else if (attribute == "kit" && part.kind == PartKind::Drums) {
                const auto p = FindKit(v);
                if (!p) Fail(line.number, fmt::format("kit {} is not one of standard, room, power, electronic, tr808, "
                                                      "jazz, brush, orchestra (or 0-127)", Quoted(v)));
                part.program = *p;
            } else if (attribute == "volume") {
                part.volume = number(0, 127);
            } else if (attribute == "pan") {
                // Sources write pan around a centre of 0, while the controller wants 0-127: -64
                // becomes 0, 0 becomes 64 and 63 becomes 127.
                part.pan = 64 + number(-64, 63);
            } else if (attribute == "reverb") {
                part.reverb = number(0, 127);
            } else if (attribute == "chorus") {
                part.chorus = number(0, 127);
            } else if (attribute == "transpose" && part.kind == PartKind::Melody) {
                part.transpose = number(-48, 48);
            } else if (attribute == "voicing" && part.kind == PartKind::Harmony) {
                if (v != "close" && v != "power") Fail(line.number, fmt::format("voicing {} is neither close nor power", Quoted(v)));
                part.powerChords = v == "power";
            } else if (attribute == "range" && (part.kind == PartKind::Harmony || part.kind == PartKind::Bass)) {
                const auto dash = v.find('-', 1);
                const auto low = ParsePitch(v.substr(0, dash));
                const auto high = dash == std::string_view::npos ? std::nullopt : ParsePitch(v.substr(dash + 1));
                // The difference is signed, so a range written high to low is refused here as
                // well. A span of 12 semitones or more holds every pitch class at least once.
                if (!low || !high || *high - *low < 12)
                    Fail(line.number, fmt::format("range {} is not two pitches an octave or more apart, like C3-C5", Quoted(v)));
                part.low = *low;
                part.high = *high;
            } else {
                Fail(line.number, fmt::format("{} is not a setting of a {} part", Quoted(attribute), words[1]));
            }
        }
        if (!program) Fail(line.number, fmt::format("part '{}' needs a program (a General MIDI name or number)", part.name));
        if (part.kind == PartKind::Drums) {
            // Every drums part would get the same fixed channel, so a second one is refused.
            for (const Part& other : song_.parts)
                if (other.kind == PartKind::Drums) Fail(line.number, "a song has one drums part");
            part.channel = kDrumChannel;
        } else {
            // Channels follow file order. The tenth pitched part draws 9, the drum channel, and
            // takes 10 instead; the fourteenth gets 14, and a fifteenth would land on the chart's
            // channel and fails.
            part.channel = nextChannel_++;
            if (part.channel == kDrumChannel) part.channel = nextChannel_++;
            if (part.channel >= kChartChannel) Fail(line.number, "a song has at most 14 parts besides the drums");
        }
        // File order matters beyond this point: the chart builder matches parts to their performed
        // notes by index, and by default charts the first melody part.
        song_.parts.push_back(std::move(part));
    }

    // Bass and harmony patterns are complete on their own line. A drum pattern only opens a block
    // here, and DrumRow fills it from the indented lines that follow.
    void PatternLine(const SourceLine& line, std::string_view value) {
        const auto words = Words(value);
        if (words.size() < 2 || (words[0] != "bass" && words[0] != "harmony" && words[0] != "drums"))
            Fail(line.number, "a pattern needs a kind and a name: pattern bass|harmony|drums NAME ...");
        const std::string name(words[1]);
        if (!IsName(words[1]) || name == "rest") Fail(line.number, fmt::format("{} cannot name a pattern", Quoted(words[1])));
        if (words[0] == "drums") {
            if (words.size() > 2) Fail(line.number, "a drum pattern's rows go on the indented lines below it");
            if (song_.drumPatterns.count(name)) Fail(line.number, fmt::format("drum pattern '{}' is defined twice", name));
            song_.drumPatterns[name] = {name, {}, line.number};
            // Elements of a std::map stay put when others are inserted, so this pointer remains
            // good while the rows are read.
            drums_ = &song_.drumPatterns[name];
            block_ = Block::Drums;
            return;
        }
        // Each kind has its own map, so a bass and a harmony pattern may share a name.
        auto& patterns = words[0] == "bass" ? song_.bassPatterns : song_.harmonyPatterns;
        if (patterns.count(name)) {
            const bool builtIn = patterns[name].line == 0;
            Fail(line.number, fmt::format("{} pattern '{}' is defined twice{}", words[0], name, builtIn ? " (it is built in)" : ""));
        }
        const std::string steps = Steps(words, 2);
        const std::string_view allowed = words[0] == "bass" ? ".-x12345678" : ".-x123456789";
        CheckSteps(line.number, name, steps, allowed);
        patterns[name] = {name, steps, line.number};
    }

    void DrumRow(const SourceLine& line) {
        const auto words = Words(line.text);
        const auto key = FindDrum(words[0]);
        if (!key) Fail(line.number, fmt::format("{} is not a drum (kick, snare, hat, openhat, crash, ride, tom1... or 27-87)", Quoted(words[0])));
        const std::string steps = Steps(words, 1);
        CheckSteps(line.number, drums_->name, steps, ".xXo");
        // Rows are checked one by one and may differ in resolution: a hat row of 8 steps can sit
        // beside a kick row of 16.
        drums_->rows.push_back({*key, steps});
    }

    // The bar length is known only at the end, so the step count is checked in Finish.
    void CheckSteps(int line, const std::string& name, const std::string& steps, std::string_view allowed) {
        // This also protects Finish, which divides the bar length by the step count.
        if (steps.empty()) Fail(line, fmt::format("pattern '{}' has no steps", name));
        for (char c : steps)
            if (allowed.find(c) == std::string_view::npos)
                Fail(line, fmt::format("pattern '{}': step '{}' is not one of \"{}\"", name, c, allowed));
        stepLines_.push_back({line, name, steps.size()});
    }

    void SectionLine(const SourceLine& line, std::string_view value) {
        const auto words = Words(value);
        // Either one word or exactly three with "like" in the middle. OTHER is kept as text and
        // not looked up here.
        if (words.empty() || !IsName(words[0]) || (words.size() != 1 && (words.size() != 3 || words[1] != "like")))
            Fail(line.number, "a section line is: section NAME, or section NAME like OTHER");
        for (const auto& other : sections_)
            if (other.name == words[0]) Fail(line.number, fmt::format("section '{}' is defined twice", words[0]));
        sections_.push_back({std::string(words[0]), words.size() == 3 ? std::string(words[2]) : std::string(), line.number, {}});
        block_ = Block::Section;
    }

    // Runs once all lines are read, in an order that matters: the required words come first
    // because the step check needs the time signature, patterns are checked before sections are
    // resolved, and the form comes last because it indexes the finished sections.
    void Finish() {
        // Key, source and mood are not required; without a key line the song keeps no sharps or
        // flats and major.
        for (const char* word : {"title", "tempo", "time", "form"})
            if (!given_.count(word)) Fail(0, fmt::format("the song has no '{}' line", word));
        if (song_.parts.empty()) Fail(0, "the song has no parts");
        const Tick bar = song_.barTicks();
        // Each step must last a whole number of ticks. Nine steps suit 3/4, where 1440 / 9 = 160,
        // but not 4/4, where 1920 leaves a remainder of 3.
        for (const auto& [line, name, count] : stepLines_)
            if (bar % static_cast<Tick>(count) != 0)
                Fail(line, fmt::format("pattern '{}' has {} steps, which do not split a bar of {}/{} evenly", name, count,
                                       song_.numerator, song_.denominator));
        for (const auto& [name, pattern] : song_.drumPatterns)
            if (pattern.rows.empty()) Fail(pattern.line, fmt::format("drum pattern '{}' has no rows", name));
        // Each result is appended before the next section is resolved, so song_ already holds the
        // earlier sections that a 'like' can name.
        for (const auto& source : sections_) song_.sections.push_back(detail::ResolveSection(song_, source));
        Form();
    }

    // Writes the repeats out as indices: with A and B as sections 0 and 1, "A B*2" becomes 0, 1,
    // 1.
    void Form() {
        const auto words = Words(formText_);
        if (words.empty()) Fail(formLine_, "the form lists no sections");
        for (std::string_view word : words) {
            int times = 1;
            std::string_view name = word;
            if (const auto star = word.find('*'); star != std::string_view::npos) {
                const auto n = ParseInt(word.substr(star + 1), 1, 99);
                if (!n) Fail(formLine_, fmt::format("{}: a repeat is NAME*N with N from 1 to 99", Quoted(word)));
                times = *n;
                name = word.substr(0, star);
            }
            // One past the last index stands for "not found". Section names are unique, so the
            // scan can run on after a match without changing the result.
            std::size_t index = song_.sections.size();
            for (std::size_t i = 0; i < song_.sections.size(); ++i)
                if (song_.sections[i].name == name) index = i;
            if (index == song_.sections.size()) Fail(formLine_, fmt::format("the form names section {}, which is not defined", Quoted(name)));
            for (int i = 0; i < times; ++i) song_.form.push_back(index);
        }
    }

    // A step count waiting for its check against the bar length, with the line and pattern name
    // for the error message.
    struct StepLine {
        int line;
        std::string name;
        std::size_t count;
    };

    std::string file_;
    std::vector<SourceLine> lines_;
    Arrangement song_;
    Block block_ = Block::None;
    DrumPattern* drums_ = nullptr;  // the drum pattern whose rows are being read
    std::set<std::string> given_;
    // Sections as raw text, in file order, until Finish resolves them.
    std::vector<detail::SectionSource> sections_;
    std::vector<StepLine> stepLines_;
    std::string formText_;
    int formLine_ = 0;
    // The next channel to hand to a pitched part; drums do not advance it.
    int nextChannel_ = 0;
};

}  // namespace

Arrangement ParseArrangement(std::string_view text, const std::string& file) { return Parser(text, file).Run(); }

Arrangement LoadArrangement(const std::filesystem::path& path) {
    std::string text;
    // The try covers only the reading. Errors from parsing are ArrangeErrors with their own line
    // already and pass through untouched, whereas a read failure has no line and is reported with
    // 0.
    try {
        text = engine::ReadFileBytes(path, tool::input_limit::kSourceText);
    } catch (const engine::FileReadError& e) {
        throw ArrangeError(path.string(), 0, e.what());
    }
    return ParseArrangement(text, path.string());
}

}  // namespace rr::arrange
