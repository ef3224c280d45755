/*
 * Builds one Section from its source lines, starting from a copy of an earlier section when it is
 * like one. Run takes the entries in order; they replace what was copied or add bars to what this
 * section has already given. Only then can the bar count be settled, single patterns be spread
 * over the bars, and ties and transposed keys be checked, since a later line may still change
 * them. Problems found on the way leave through Fail as an ArrangeError with file and line, so no
 * half-built section is returned.
 */
#include "tools/arrange/SectionParser.h"

#include "tools/arrange/Notation.h"
#include "tools/arrange/ParseSupport.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <set>

namespace rr::arrange::detail {
namespace {

std::string Quarters(Tick ticks) { return fmt::format("{:g}", static_cast<double>(ticks) / kTicksPerQuarter); }

// Good for one Run, as the result is moved out of section_. The song and the source are held by
// reference and must outlive the reader.
class SectionReader {
public:
    SectionReader(const Arrangement& song, const SectionSource& source) : song_(song), source_(source) {}

    Section Run() {
        if (!source_.like.empty()) {
            const Section* base = song_.FindSection(source_.like);
            if (!base) Fail(source_.line, fmt::format("section '{}' is not defined above this one", source_.like));
            // The copy is whole, so dynamics, transpose and chart also stay unless an entry sets
            // them. inherited_ notes only what has bars, for the messages of CountBars.
            section_ = *base;
            for (const auto& [name, bars] : section_.parts) inherited_[name] = source_.like;
            if (!section_.chords.empty()) inherited_["chords"] = source_.like;
        }
        section_.name = source_.name;
        section_.line = source_.line;
        for (const SectionEntry& entry : source_.entries) Entry(entry);
        // Both checks wait for the last entry: transpose may be set after the melody, and a
        // pattern for every bar needs the final count.
        CountBars();
        CheckTiesAndRange();
        return std::move(section_);
    }

private:
    // As it never returns, callers may use a checked value right after the test.
    [[noreturn]] void Fail(int line, const std::string& why) const { throw ArrangeError(song_.file, line, why); }

    // The first line of a key in this section replaces what `like` copied; later ones add bars.
    bool First(const std::string& key) {
        inherited_.erase(key);
        // given_ starts empty even after a copy, so the first line for a copied key also returns
        // true and the caller clears the copied bars.
        return given_.insert(key).second;
    }

    void Entry(const SectionEntry& entry) {
        // The fixed keys are tested before the parts, so a part with one of these names would not
        // be reached.
        if (entry.key == "chords") {
            if (First("chords")) {
                section_.chords.clear();
                chordsLine_ = entry.line;
            }
            ChordBars(entry);
        } else if (entry.key == "dynamics") {
            Dynamics(entry);
        } else if (entry.key == "transpose") {
            const auto n = ParseInt(entry.value, -12, 12);
            if (!n) Fail(entry.line, fmt::format("transpose {} is not a whole number of semitones from -12 to 12", Quoted(entry.value)));
            section_.transpose = *n;
        } else if (entry.key == "chart") {
            Chart(entry);
        } else if (const Part* part = song_.FindPart(entry.key)) {
            PartBars& bars = section_.parts[part->name];
            if (First(part->name)) {
                bars = {};
                bars.line = entry.line;
                everyBar_.erase(part->name);
                // The first note without a length is a quarter; further lines of the same part go
                // on with the last length used.
                lengths_[part->name] = kTicksPerQuarter;
            }
            if (part->kind == PartKind::Melody) MelodyBars(*part, bars, entry);
            else PatternBars(*part, bars, entry);
        } else {
            std::string parts;
            for (const Part& p : song_.parts) parts += (parts.empty() ? "" : ", ") + p.name;
            Fail(entry.line, fmt::format("{} is neither a part ({}) nor chords, dynamics, transpose or chart", Quoted(entry.key), parts));
        }
    }

    // The cells are views into the entry's text and must not outlive it. An empty bar is refused
    // here, so the callers do not meet one.
    std::vector<std::string_view> Cells(const SectionEntry& entry, const std::string& what) {
        const auto cells = BarCells(entry.value);
        if (!cells) Fail(entry.line, fmt::format("{} needs its bars: {} | ... | ... |", what, entry.key));
        for (std::size_t i = 0; i < cells->size(); ++i)
            if ((*cells)[i].empty()) Fail(entry.line, fmt::format("bar {} of {} is empty", i + 1, what));
        return *cells;
    }

    void MelodyBars(const Part& part, PartBars& bars, const SectionEntry& entry) {
        const std::string what = "'" + part.name + "'";
        if (const auto [word, other] = FirstWord(entry.value); word == "like") {
            Double(part, bars, entry, std::string(other));
            return;
        }
        // A reference, so a length carries over bar lines and into the part's next entry.
        Tick& length = lengths_[part.name];
        for (std::string_view cell : Cells(entry, what)) {
            const std::size_t number = bars.melody.size() + 1;
            if (cell == "%") {
                if (bars.melody.empty()) Fail(entry.line, fmt::format("bar 1 of {} is '%', but no bar comes before it", what));
                bars.melody.push_back(bars.melody.back());
                // The repeated bar goes through Tie like a written one: a tie into it must meet
                // its first note, and a tie at its end opens again.
                for (const MelodyNote& note : bars.melody.back()) Tie(part, note, entry.line);
                continue;
            }
            std::vector<MelodyNote> notes;
            Tick at = 0;
            for (std::string_view token : Words(cell)) {
                MelodyNote note = Note(entry.line, token, length);
                note.start = at;
                at += note.length;
                Tie(part, note, entry.line);
                notes.push_back(note);
            }
            // Lengths must fill the bar exactly: C4:1 D4 E4 makes 3 quarters, right in 3/4 and
            // refused in 4/4.
            if (at != song_.barTicks())
                Fail(entry.line, fmt::format("bar {} of {} holds {} quarter notes; a bar of {}/{} holds {}", number, what,
                                             Quarters(at), song_.numerator, song_.denominator, Quarters(song_.barTicks())));
            bars.melody.push_back(std::move(notes));
        }
    }

    // A tie must lead to the same pitch.
    void Tie(const Part& part, const MelodyNote& note, int line) {
        auto& tied = ties_[part.name];
        // A rest has a negative key and so never matches a tied pitch: both C4~ D4 and C4~ r fail
        // at the second note.
        if (tied && tied->first != note.key)
            Fail(line, fmt::format("'{}': a tie from {} leads to {}", part.name, PitchName(tied->first),
                                   note.key < 0 ? std::string("a rest") : PitchName(note.key)));
        tied.reset();
        // A chain such as C4~ C4~ C4 renews the open tie until a note without the mark; the line
        // is kept for the check at the section's end.
        if (note.tie) tied = std::pair{note.key, line};
    }

    // "PART like OTHER": this melody part plays the other's bars in this section (a doubling; the
    // part's own transpose sets the octave).
    void Double(const Part& part, PartBars& bars, const SectionEntry& entry, const std::string& other) {
        const Part* source = song_.FindPart(other);
        if (!source || source->kind != PartKind::Melody || source == &part)
            Fail(entry.line, fmt::format("'{}' can only be like another melody part, not {}", part.name, Quoted(other)));
        const auto found = section_.parts.find(other);
        // Bars copied from the base section count too, as section_ already holds them.
        if (found == section_.parts.end() || found->second.melody.empty())
            Fail(entry.line, fmt::format("'{}' is like '{}', which has no bars in this section yet", part.name, other));
        if (!bars.melody.empty()) Fail(entry.line, fmt::format("'{}' already has bars in this section", part.name));
        // A copy of the bars so far: lines that later add to the other part do not reach this one.
        bars.melody = found->second.melody;
    }

    // PITCH[:LENGTH][~][>]['] or r[:LENGTH]; a missing length repeats the one before.
    MelodyNote Note(int line, std::string_view token, Tick& length) {
        MelodyNote note;
        // Marks are taken off the end in any order before the colon is looked for: F#5:1.5~> loses
        // '>' and then '~' and leaves F#5:1.5.
        while (!token.empty() && (token.back() == '~' || token.back() == '>' || token.back() == '\'')) {
            const char flag = token.back();
            (flag == '~' ? note.tie : flag == '>' ? note.accent : note.staccato) = true;
            token.remove_suffix(1);
        }
        const auto colon = token.find(':');
        const std::string_view pitch = token.substr(0, colon);
        if (colon != std::string_view::npos) {
            const auto ticks = ParseLength(token.substr(colon + 1));
            if (!ticks) Fail(line, fmt::format("{} is not a length in quarter notes (like 1, 1.5, 3/4 or 1/3)", Quoted(token.substr(colon + 1))));
            // Changed through the reference, by rests too: after r:2 a bare C4 lasts two quarters.
            length = *ticks;
        }
        note.length = length;
        if (pitch == "r" || pitch == "R") {
            if (note.tie || note.accent || note.staccato) Fail(line, fmt::format("a rest takes no marks: {}", Quoted(token)));
            return note;
        }
        const auto key = ParsePitch(pitch);
        if (!key) Fail(line, fmt::format("{} is not a pitch like C4, F#5 or Bb3, nor a rest r", Quoted(pitch)));
        note.key = *key;
        return note;
    }

    // Takes chords with a length as written and shares the rest of the bar equally among those
    // without.
    void ChordBars(const SectionEntry& entry) {
        for (std::string_view cell : Cells(entry, "chords")) {
            const std::size_t number = section_.chords.size() + 1;
            if (cell == "%") {
                if (section_.chords.empty()) Fail(entry.line, "bar 1 of chords is '%', but no bar comes before it");
                section_.chords.push_back(section_.chords.back());
                continue;
            }
            std::vector<ChordSpan> spans;
            Tick given = 0;
            int open = 0;
            for (std::string_view token : Words(cell)) {
                ChordSpan span;
                const auto colon = token.find(':');
                const std::string_view symbol = token.substr(0, colon);
                if (colon != std::string_view::npos) {
                    const auto ticks = ParseLength(token.substr(colon + 1));
                    if (!ticks) Fail(entry.line, fmt::format("{} is not a length in quarter notes", Quoted(token.substr(colon + 1))));
                    span.length = *ticks;
                    given += *ticks;
                } else {
                    ++open;
                }
                // N.C. and '-' leave the span without a chord, yet it keeps its place and length
                // in the bar.
                if (symbol != "N.C." && symbol != "-") {
                    span.chord = ParseChord(symbol);
                    if (!span.chord) Fail(entry.line, fmt::format("{} is not a chord symbol (like C, Am, G7, F#m7b5, D/F#, E5 or N.C.)", Quoted(symbol)));
                }
                spans.push_back(std::move(span));
            }
            const Tick left = song_.barTicks() - given;
            // With no open chord the written lengths must fill the bar exactly. Otherwise
            // something must be left that divides into whole ticks: C:2 G Am in 4/4 leaves 2
            // quarters, one for each of the two open chords.
            if (open == 0 ? left != 0 : (left <= 0 || left % open != 0))
                Fail(entry.line, fmt::format("the chords of bar {} take {} of the bar's {} quarter notes", number,
                                             Quarters(given), Quarters(song_.barTicks())));
            Tick at = 0;
            for (ChordSpan& span : spans) {
                if (span.length == 0) span.length = left / open;
                span.start = at;
                at += span.length;
            }
            section_.chords.push_back(std::move(spans));
        }
    }

    // One bare pattern name means every bar, whatever the count turns out to be; cells name a
    // pattern for each bar.
    void PatternBars(const Part& part, PartBars& bars, const SectionEntry& entry) {
        const std::string what = "'" + part.name + "'";
        if (!BarCells(entry.value)) {
            const auto words = Words(entry.value);
            if (words.size() != 1) Fail(entry.line, fmt::format("{} takes one pattern for every bar, or bars: | a | b |", what));
            CheckPattern(part, entry.line, words[0]);
            // Only noted here, because the number of bars is unknown until all entries are read;
            // CountBars then fills in the bars and overwrites those listed before.
            everyBar_[part.name] = std::string(words[0]);
            return;
        }
        // Bars given after a pattern for every bar take its place.
        everyBar_.erase(part.name);
        for (std::string_view cell : Cells(entry, what)) {
            if (cell == "%") {
                if (bars.patterns.empty()) Fail(entry.line, fmt::format("bar 1 of {} is '%', but no bar comes before it", what));
                bars.patterns.push_back(bars.patterns.back());
                continue;
            }
            const auto words = Words(cell);
            if (words.size() != 1) Fail(entry.line, fmt::format("bar {} of {} names more than one pattern", bars.patterns.size() + 1, what));
            CheckPattern(part, entry.line, words[0]);
            bars.patterns.emplace_back(words[0]);
        }
    }

    void CheckPattern(const Part& part, int line, std::string_view name) {
        // A rest needs no definition and is accepted for each kind of pattern part.
        if (name == "rest") return;
        const std::string key(name);
        const bool found = part.kind == PartKind::Drums     ? song_.drumPatterns.count(key) > 0
                           : part.kind == PartKind::Bass    ? song_.bassPatterns.count(key) > 0
                                                            : song_.harmonyPatterns.count(key) > 0;
        if (!found) Fail(line, fmt::format("there is no {} pattern {}", PartKindName(part.kind), Quoted(name)));
    }

    void Dynamics(const SectionEntry& entry) {
        const std::string_view value = Trim(entry.value);
        const auto dots = value.find("..");
        const auto from = ParseDynamic(value.substr(0, dots));
        // Without '..' the whole value is one level, used for both ends. In p..f the dots are at
        // index 1, so `from` reads "p" and `to` reads the text from index 3, "f".
        const auto to = dots == std::string_view::npos ? from : ParseDynamic(value.substr(dots + 2));
        if (!from || !to) Fail(entry.line, fmt::format("dynamics {} is not a level like mf or a change like p..f", Quoted(value)));
        section_.dynamics = {*from, *to};
    }

    void Chart(const SectionEntry& entry) {
        // A second chart line replaces the first rather than adding to it.
        section_.chart.clear();
        section_.chartLine = entry.line;
        for (std::string_view word : Words(entry.value)) {
            if (word != "beat" && !song_.FindPart(std::string(word)))
                Fail(entry.line, fmt::format("the chart cannot follow {}: name parts or 'beat'", Quoted(word)));
            section_.chart.emplace_back(word);
        }
        if (section_.chart.empty()) Fail(entry.line, "chart needs what to follow: part names or 'beat'");
    }

    // Every list of bars must agree; the first one (in line order) sets the count.
    void CountBars() {
        struct Count {
            int line;
            std::string what;
            std::size_t bars;
        };
        std::vector<Count> counts;
        // Copied chords have no line in this section, so the section's own line stands in.
        if (!section_.chords.empty()) counts.push_back({chordsLine_ == 0 ? section_.line : chordsLine_, "chords", section_.chords.size()});
        for (const auto& [name, bars] : section_.parts) {
            // A pattern for every bar has no count of its own. One copied from the base was
            // already spread over the base's bars, so it does count.
            if (everyBar_.count(name)) continue;
            counts.push_back({bars.line, name, bars.melody.empty() ? bars.patterns.size() : bars.melody.size()});
        }
        std::stable_sort(counts.begin(), counts.end(), [](const Count& a, const Count& b) { return a.line < b.line; });
        auto shown = [](const std::string& what) { return what == "chords" ? what : "'" + what + "'"; };
        for (const Count& c : counts) {
            if (c.bars == counts.front().bars) continue;
            const auto from = inherited_.find(c.what);
            const std::string copied = from == inherited_.end() ? "" : " (copied from section '" + from->second + "')";
            Fail(c.line, fmt::format("{} has {} bars{}, but {} has {}", shown(c.what), c.bars, copied,
                                     shown(counts.front().what), counts.front().bars));
        }
        section_.bars = counts.empty() ? 0 : static_cast<int>(counts.front().bars);
        if (section_.bars == 0)
            Fail(section_.line, fmt::format("section '{}' has no bars: give its chords or a part as | bar | bar |", section_.name));
        for (const auto& [name, pattern] : everyBar_)
            section_.parts[name].patterns.assign(static_cast<std::size_t>(section_.bars), pattern);
    }

    void CheckTiesAndRange() {
        // A tie left open here would otherwise run on into the next section of the form when the
        // melody is played.
        for (const auto& [name, tied] : ties_)
            if (tied) Fail(tied->second, fmt::format("'{}': the tie on the section's last note has nothing to join", name));
        for (const auto& [name, bars] : section_.parts) {
            const Part& part = *song_.FindPart(name);
            if (part.kind != PartKind::Melody) continue;
            for (const auto& bar : bars.melody) {
                for (const MelodyNote& note : bar) {
                    // The same sum PerformMelody plays, so a key that passes here stays in range
                    // there: key 120 with a part transpose of 12 gives 132 and fails. Rests are
                    // left out, as their negative key is no pitch.
                    const int key = note.key + part.transpose + section_.transpose;
                    if (note.key >= 0 && (key < 0 || key > 127))
                        Fail(bars.line, fmt::format("'{}': {} transposed by {} leaves the MIDI keys", name,
                                                    PitchName(note.key), part.transpose + section_.transpose));
                }
            }
        }
    }

    const Arrangement& song_;
    const SectionSource& source_;
    Section section_;
    // Keys that already had a line in this section.
    std::set<std::string> given_;
    std::map<std::string, std::string> inherited_;  // key -> the section it was copied from
    std::map<std::string, std::string> everyBar_;   // part -> the pattern it plays in every bar
    std::map<std::string, Tick> lengths_;           // part -> the length a note without one gets
    // Stays 0 while the chords are copied or absent.
    int chordsLine_ = 0;
    std::map<std::string, std::optional<std::pair<int, int>>> ties_;  // part -> (key, line) of an open tie
};

}  // namespace

// Throws ArrangeError on a bad section and leaves the song as it is; adding the result is up to
// the caller.
Section ResolveSection(const Arrangement& song, const SectionSource& source) { return SectionReader(song, source).Run(); }

}  // namespace rr::arrange::detail
