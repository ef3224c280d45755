/*
 * Turns a parsed arrangement into timed notes. Perform first lays the sections of the form end to
 * end as spans, because the part players take their absolute ticks and section data from them.
 * Each part then goes through the player for its kind: melodies join ties, chord parts strike and
 * hold over pattern steps and chord changes, drums expand their rows. All three take velocities
 * from Level, and at the end overlaps on one key are removed part by part.
 */
#include "tools/arrange/Performance.h"

#include "tools/arrange/Voicing.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace rr::arrange {
namespace {

// The floor is 1, since a MIDI note-on with velocity 0 counts as a note-off.
int Clamp(int velocity) { return std::clamp(velocity, 1, 127); }

// Velocity of the section's dynamics at `tick` plus the metre's accent.
int Level(const Arrangement& song, const SectionSpan& span, Tick tick) {
    const Dynamics& d = span.section->dynamics;
    const Tick length = std::max<Tick>(1, span.end - span.start);
    // Linear from the section's start, multiplied before dividing to stay in whole numbers: from
    // 40 to 100, halfway through, gives 70. As notes start before span.end, a rise stops just
    // short of d.to.
    const int base = d.from + static_cast<int>((d.to - d.from) * (tick - span.start) / length);
    const int metric = MetricLevel(song, (tick - span.start) % song.barTicks());
    return base + (metric >= 3 ? 6 : metric == 2 ? 2 : -4);
}

// The tie state lives outside the loops, so a tied note can run across bar lines and is pushed
// once, when the chain ends.
void PerformMelody(const Arrangement& song, const Part& part, const std::vector<SectionSpan>& spans,
                   std::vector<Note>& out) {
    const Tick bar = song.barTicks();
    bool open = false;  // `held` continues into the next note (a tie)
    Note held;
    Tick nominalEnd = 0;
    bool staccato = false;
    for (const SectionSpan& span : spans) {
        const auto found = span.section->parts.find(part.name);
        if (found == span.section->parts.end()) continue;
        for (std::size_t b = 0; b < found->second.melody.size(); ++b) {
            for (const MelodyNote& note : found->second.melody[b]) {
                const Tick start = span.start + static_cast<Tick>(b) * bar + note.start;
                if (note.key < 0) continue;
                // Only the first note of a tied chain sets start, key and velocity; an accent on a
                // later one has no effect.
                if (!open) {
                    held.start = start;
                    held.key = note.key + part.transpose + span.section->transpose;
                    held.velocity = Clamp(Level(song, span, start) + (note.accent ? 14 : 0));
                }
                nominalEnd = start + note.length;
                staccato = note.staccato;
                open = note.tie;
                if (open) continue;
                // The length covers the whole chain, and its last note decides on staccato. A
                // plain note of 480 ticks loses min(48, 24) = 24, one of 100 loses 10.
                const Tick length = nominalEnd - held.start;
                // A small gap before the next note keeps repeated notes apart.
                held.end = held.start + (staccato ? length / 2 : length - std::min<Tick>(length / 10, 24));
                out.push_back(held);
            }
        }
    }
}

// Harmony and bass: step patterns over the chords, holds re-struck where the chord changes.
class ChordPlayer {
public:
    ChordPlayer(const Arrangement& song, const Part& part, std::vector<Note>& out)
        : song_(song), part_(part), out_(out) {}

    // Notes may ring across bars and sections, since only the pattern or a chord change releases
    // them. A part the section does not mention is played as rests, so a hold from the section
    // before stops at its first bar. The final Release closes what still sounds at the end of the
    // song.
    void Play(const std::vector<SectionSpan>& spans) {
        const Tick bar = song_.barTicks();
        for (const SectionSpan& span : spans) {
            const auto found = span.section->parts.find(part_.name);
            for (int b = 0; b < span.section->bars; ++b) {
                const Tick barStart = span.start + b * bar;
                const std::string& name = found == span.section->parts.end() ? kRest : found->second.patterns[static_cast<std::size_t>(b)];
                const std::vector<ChordSpan>* chords =
                    span.section->chords.empty() ? nullptr : &span.section->chords[static_cast<std::size_t>(b)];
                Bar(span, barStart, name, chords);
            }
        }
        Release(spans.empty() ? 0 : spans.back().end);
    }

private:
    inline static const std::string kRest = "rest";

    void Bar(const SectionSpan& span, Tick barStart, const std::string& name, const std::vector<ChordSpan>* chords) {
        const Tick bar = song_.barTicks();
        if (name == kRest) {
            Release(barStart);
            // Forgetting the hold keeps a '-' at the start of the next bar silent.
            holding_ = false;
            return;
        }
        const auto& patterns = part_.kind == PartKind::Bass ? song_.bassPatterns : song_.harmonyPatterns;
        const std::string& steps = patterns.at(name).steps;
        const Tick step = bar / static_cast<Tick>(steps.size());
        // Every point where something may change: step starts and chord changes.
        std::map<Tick, char> points;
        // Chord changes go in first, as holds, and a step at the same tick overwrites them. In the
        // reverse order a strike on a chord change would be lost.
        if (chords)
            for (const ChordSpan& c : *chords) points[c.start] = '-';
        for (std::size_t i = 0; i < steps.size(); ++i) points[static_cast<Tick>(i) * step] = steps[i];
        for (const auto& [offset, action] : points) {
            const Tick at = barStart + offset;
            const Chord* chord = ChordAt(chords, offset);
            if (action == '.') {
                Release(at);
                holding_ = false;
            } else if (action == '-') {
                // A hold goes on through a change of chord (struck again) and through N.C. (silent).
                if (!holding_) continue;
                // The same chord goes on ringing, for example C over two bars with '-' at the
                // second bar's start. After N.C. nothing sounds, so the chord is struck even if
                // its symbol is unchanged.
                if (chord && !sounding_.empty() && chord->symbol == chordSymbol_) continue;
                Release(at);
                if (chord) Strike(span, at, *chord, selector_);
            } else {
                // The selector is kept even when there is no chord here: a strike over N.C.
                // followed by holds sounds as soon as a chord begins.
                Release(at);
                holding_ = true;
                selector_ = action;
                if (chord) Strike(span, at, *chord, action);
            }
        }
    }

    static const Chord* ChordAt(const std::vector<ChordSpan>* chords, Tick offset) {
        if (!chords) return nullptr;
        // Spans are half open: a chord at 0 with length 480 covers offsets 0 to 479, and 480
        // belongs to the next one.
        for (const ChordSpan& c : *chords)
            if (offset >= c.start && offset < c.start + c.length) return c.chord ? &*c.chord : nullptr;
        return nullptr;
    }

    void Strike(const SectionSpan& span, Tick at, const Chord& chord, char selector) {
        const int shift = span.section->transpose;
        std::vector<int> keys;
        if (part_.kind == PartKind::Bass) {
            keys.push_back(BassKey(chord, selector, shift, part_.low, part_.high));
        } else {
            // The voicing is renewed even when a digit picks a single tone of it, so the next
            // chord moves on from this one.
            voicing_ = Voice(chord, shift, part_.low, part_.high, voicing_, part_.powerChords);
            if (selector == 'x') keys = voicing_;
            else keys.push_back(VoicingTone(voicing_, selector - '0'));
        }
        const int velocity = Clamp(Level(song_, span, at));
        for (int key : keys)
            if (key >= 0 && key <= 127) sounding_.push_back({at, at, key, velocity});
        chordSymbol_ = chord.symbol;
    }

    // Ends all sounding notes at `at` and drops those with no duration. With nothing sounding it
    // adds no notes, so callers need not check. voicing_ stays, so the next chord is still voiced
    // near the last one after a rest.
    void Release(Tick at) {
        for (Note& note : sounding_) {
            note.end = at;
            if (note.end > note.start) out_.push_back(note);
        }
        sounding_.clear();
        chordSymbol_.clear();
    }

    const Arrangement& song_;
    const Part& part_;
    std::vector<Note>& out_;
    std::vector<Note> sounding_;
    std::vector<int> voicing_;  // the last voicing, for the next one to stay near
    bool holding_ = false;  // the pattern holds its last strike ('-'), whatever sounds now
    char selector_ = 'x';   // what that strike played: 'x' or a chord tone
    std::string chordSymbol_;
};

void PerformDrums(const Arrangement& song, const Part& part, const std::vector<SectionSpan>& spans,
                  std::vector<Note>& out) {
    const Tick bar = song.barTicks();
    for (const SectionSpan& span : spans) {
        const auto found = span.section->parts.find(part.name);
        if (found == span.section->parts.end()) continue;
        for (int b = 0; b < span.section->bars; ++b) {
            const std::string& name = found->second.patterns[static_cast<std::size_t>(b)];
            if (name == "rest") continue;
            const Tick barStart = span.start + b * bar;
            for (const DrumRow& row : song.drumPatterns.at(name).rows) {
                // Each row divides the bar by its own step count, so rows of 16 and 12 steps can
                // run together in one pattern.
                const Tick step = bar / static_cast<Tick>(row.steps.size());
                for (std::size_t i = 0; i < row.steps.size(); ++i) {
                    const char hit = row.steps[i];
                    if (hit == '.') continue;
                    const Tick at = barStart + static_cast<Tick>(i) * step;
                    const int level = Level(song, span, at);
                    const int velocity = hit == 'X' ? level + 18 : hit == 'o' ? level * 45 / 100 : level;
                    out.push_back({at, at + std::clamp<Tick>(step / 2, 30, 120), row.key, Clamp(velocity), hit == 'o'});
                }
            }
        }
    }
}

// A key struck again before it ended is cut where the new note starts, so every note-off a
// synthesizer sees belongs to the note it should end.
void SeparateRepeatedKeys(std::vector<Note>& notes) {
    std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.start < b.start; });
    std::map<int, std::size_t> last;
    std::vector<Note> kept;
    for (const Note& note : notes) {
        const auto found = last.find(note.key);
        if (found != last.end()) {
            Note& before = kept[found->second];
            if (before.start == note.start) {  // the same key twice at once: keep the louder
                before.velocity = std::max(before.velocity, note.velocity);
                before.end = std::max(before.end, note.end);
                continue;
            }
            // A note from 0 to 480 whose key is struck again at 240 becomes 0 to 240; one that
            // ended earlier keeps its end.
            before.end = std::min(before.end, note.start);
        }
        last[note.key] = kept.size();
        kept.push_back(note);
    }
    notes = std::move(kept);
}

}  // namespace

namespace {
// 3/8 is left out, so its beat is the eighth note.
bool Compound(const Arrangement& song) { return song.denominator == 8 && song.numerator % 3 == 0 && song.numerator > 3; }
}  // namespace

Tick BeatTicks(const Arrangement& song) {
    return Compound(song) ? kTicksPerQuarter * 3 / 2 : kTicksPerQuarter * 4 / song.denominator;
}

int MetricLevel(const Arrangement& song, Tick tickInBar) {
    const Tick bar = song.barTicks();
    const Tick beat = BeatTicks(song);
    tickInBar %= bar;
    if (tickInBar == 0) return 4;
    const Tick beats = bar / beat;
    // In 4/4 beat 3 gets 3 and beats 2 and 4 get 2; 3/4 has no middle beat, so both later beats
    // get 2.
    if (tickInBar % beat == 0) return (beats % 2 == 0 && tickInBar == bar / 2) ? 3 : 2;
    const Tick half = Compound(song) ? beat / 3 : beat / 2;  // the eighths of a 6/8 beat count as halves
    return tickInBar % half == 0 ? 1 : 0;
}

double TickSeconds(const Arrangement& song, Tick tick) {
    return static_cast<double>(tick) * song.microsecondsPerQuarter / 1e6 / static_cast<double>(kTicksPerQuarter);
}

// The spans point into song.sections, so the song must outlive the result and that vector must not
// change. A section repeated in the form gets a span for each time.
Performance Perform(const Arrangement& song) {
    Performance performance;
    Tick at = 0;
    for (std::size_t index : song.form) {
        const Section& section = song.sections[index];
        const Tick end = at + section.bars * song.barTicks();
        performance.sections.push_back({&section, at, end});
        at = end;
    }
    performance.length = at;
    for (const Part& part : song.parts) {
        std::vector<Note> notes;
        switch (part.kind) {
            case PartKind::Melody: PerformMelody(song, part, performance.sections, notes); break;
            case PartKind::Harmony:
            case PartKind::Bass: ChordPlayer(song, part, notes).Play(performance.sections); break;
            case PartKind::Drums: PerformDrums(song, part, performance.sections, notes); break;
        }
        SeparateRepeatedKeys(notes);
        performance.parts.push_back(std::move(notes));
    }
    return performance;
}

}  // namespace rr::arrange
