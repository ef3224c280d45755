#include "tools/arrange/ChartBuilder.h"

#include "tools/arrange/GeneralMidi.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace rr::arrange {
namespace {

using Veltrano::Data::Difficulty;

enum class Role { Pitched, Low, High, Plain };  // Low and High: kick-like and snare-like hits

struct Candidate {
    Tick start = 0;
    int strength = 0;
    Role role = Role::Plain;
    int key = -1;       ///< the top key sounding at the onset, for pitched candidates
    Tick length = 0;    ///< of the note, for holds
    int low = 0;        ///< pitch range of the section's pitched candidates
    int high = 0;
};

struct Placed {
    ChartNote note;
    Role role = Role::Plain;
    int key = -1;
    int low = 0;
    int high = 0;
};

class Builder {
public:
    Builder(const Arrangement& song, const Performance& performance) : song_(song), performance_(performance) {
        for (const Note& note : performanceNotes()) musicEnd_ = std::max(musicEnd_, note.end);
        Collect();
    }

    Chart Build(const ChartRules& rules) {
        gap_ = Ticks(rules.minGap) + 1;
        tap_ = std::min<Tick>(60, static_cast<Tick>(0.06 / TickSeconds(song_, 1)));
        holdMin_ = std::max(BeatTicks(song_) / 2, Ticks(0.25));
        std::map<Tick, Placed> placed;
        Select(rules, placed);
        Fill(rules, placed);
        Chart chart{rules, {}};
        AssignLanes(rules, placed, chart.notes);
        return chart;
    }

private:
    std::vector<Note> performanceNotes() const {
        std::vector<Note> all;
        for (const auto& part : performance_.parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    Tick Ticks(double seconds) const { return static_cast<Tick>(std::ceil(seconds / TickSeconds(song_, 1) - 1e-9)); }

    void Collect() {
        std::map<Tick, Candidate> merged;
        for (const SectionSpan& span : performance_.sections) {
            std::vector<std::string> sources = span.section->chart;
            if (sources.empty()) {
                for (const Part& part : song_.parts)
                    if (part.kind == PartKind::Melody) {
                        sources.push_back(part.name);
                        break;
                    }
                for (const Part& part : song_.parts)
                    if (part.kind == PartKind::Drums) sources.push_back(part.name);
                if (sources.empty()) sources.push_back("beat");
            }
            std::vector<Candidate> found;
            for (const std::string& source : sources) Gather(span, source, found);
            int low = 127, high = 0;
            for (const Candidate& c : found)
                if (c.role == Role::Pitched) low = std::min(low, c.key), high = std::max(high, c.key);
            for (Candidate c : found) {
                c.low = low;
                c.high = high;
                auto [at, fresh] = merged.try_emplace(c.start, c);
                if (fresh) continue;
                Candidate& m = at->second;
                m.strength = std::max(m.strength, c.strength);
                if (c.role == Role::Pitched && (m.role != Role::Pitched || c.key > m.key)) {
                    m.role = Role::Pitched;
                    m.key = c.key;
                    m.length = std::max(m.length, c.length);
                } else if (m.role != Role::Pitched && c.role != Role::Plain) {
                    m.role = c.role;
                }
            }
        }
        for (const auto& [start, c] : merged) candidates_.push_back(c);
    }

    void Gather(const SectionSpan& span, const std::string& source, std::vector<Candidate>& out) const {
        const Tick bar = song_.barTicks();
        auto level = [&](Tick at) { return MetricLevel(song_, (at - span.start) % bar); };
        if (source == "beat") {
            for (Tick at = span.start; at < span.end; at += BeatTicks(song_))
                out.push_back({at, std::max(0, level(at) - 1), Role::Plain});
            return;
        }
        std::size_t index = 0;
        while (song_.parts[index].name != source) ++index;
        const Part& part = song_.parts[index];
        for (const Note& note : performance_.parts[index]) {
            if (note.start < span.start || note.start >= span.end) continue;
            if (part.kind == PartKind::Drums) {
                if (!IsStrongDrum(note.key)) continue;
                const Role role = note.key == 35 || note.key == 36 ? Role::Low
                                  : note.key == 49 || note.key == 57 ? Role::Plain
                                                                     : Role::High;
                out.push_back({note.start, std::max(0, level(note.start) - 1), role});
                continue;
            }
            if (!out.empty() && out.back().start == note.start && out.back().role == Role::Pitched) {
                out.back().key = std::max(out.back().key, note.key);  // a chord: its top note leads
                continue;
            }
            const Tick length = note.end - note.start;
            const bool isLong = length >= BeatTicks(song_) * 9 / 10;  // a beat, less the gap before the next note
            out.push_back({note.start, level(note.start) + (isLong ? 1 : 0), Role::Pitched, note.key,
                           isLong ? NominalLength(note) : 0});
        }
    }

    // Melody notes sound a little shorter than written; a hold is measured on the written length.
    Tick NominalLength(const Note& note) const {
        const Tick beat = BeatTicks(song_) / 4;  // round up to the next sixteenth
        const Tick length = note.end - note.start;
        return (length + beat - 1) / beat * beat;
    }

    void Select(const ChartRules& rules, std::map<Tick, Placed>& placed) const {
        std::vector<const Candidate*> order;
        for (const Candidate& c : candidates_)
            if (c.strength >= rules.minStrength) order.push_back(&c);
        std::stable_sort(order.begin(), order.end(),
                         [](const Candidate* a, const Candidate* b) { return a->strength > b->strength; });
        for (const Candidate* c : order) {
            const Tick s = c->start;
            Tick e = s + tap_;
            bool hold = false;
            if (c->length > 0 && c->length - gap_ >= holdMin_) {
                e = s + c->length - gap_;
                hold = true;
            }
            auto next = placed.upper_bound(s);
            if (next != placed.begin()) {
                const auto before = std::prev(next);
                if (before->first == s || s < before->second.note.end + gap_) continue;
            }
            if (next != placed.end() && e + gap_ > next->first) {
                e = next->first - gap_;
                if (hold && e - s < holdMin_) hold = false;
                if (!hold) e = s + tap_;
                if (e + gap_ > next->first) continue;
            }
            placed[s] = {{s, e, 0, hold}, c->role, c->key, c->low, c->high};
        }
    }

    // Beat notes wherever the chart would leave more than kMaxChartGap without a note, from the
    // song's start to the end of its last sound.
    void Fill(const ChartRules& rules, std::map<Tick, Placed>& placed) const {
        const Tick maxGap = Ticks(kMaxChartGap) - 2;
        const Tick spacing = Ticks(rules.fillSpacing);
        const Tick beat = BeatTicks(song_);
        std::vector<ChartNote> added;
        Tick cursor = -gap_;  // as if a note ended just before the start
        auto fillUpTo = [&](Tick next) {
            while (next - cursor > maxGap) {
                const Tick from = cursor + gap_;
                const Tick to = std::min(cursor + maxGap, next - gap_ - tap_);
                std::optional<Tick> chosen;
                for (Tick grid : {beat, beat / 2, Tick{1}}) {
                    Tick first = (from + grid - 1) / grid * grid;
                    for (Tick t = first; t <= to; t += grid) {
                        chosen = t;
                        if (t - cursor >= spacing) break;
                    }
                    if (chosen) break;
                }
                if (!chosen) return;  // no room: the neighbours are closer than a gap apart
                added.push_back({*chosen, *chosen + tap_, 0, false});
                cursor = *chosen + tap_;
            }
        };
        for (const auto& [start, p] : placed) {
            fillUpTo(start);
            cursor = p.note.end;
        }
        fillUpTo(musicEnd_ + gap_);
        for (const ChartNote& note : added) placed[note.start] = {note, Role::Plain, -1, 0, 0};
    }

    int AbsoluteLane(const Placed& p, int lanes) const {
        const int span = p.high - p.low;
        if (span <= lanes - 1) return p.key - p.low + (lanes - 1 - span) / 2;
        return static_cast<int>(std::lround(static_cast<double>(p.key - p.low) * (lanes - 1) / span));
    }

    void AssignLanes(const ChartRules& rules, const std::map<Tick, Placed>& placed, std::vector<ChartNote>& out) const {
        const int top = rules.lanes - 1;
        const int centre = top / 2;
        int lane = centre;
        int lastKey = -1;
        int zig = 1;
        Tick lastEnd = -Ticks(10.0);
        const Tick wide = Ticks(kWideMoveTime);
        for (const auto& [start, p] : placed) {
            int target = lane;
            if (p.role == Role::Pitched) {
                target = AbsoluteLane(p, rules.lanes);
                if (lastKey >= 0) {
                    if (p.key > lastKey && target <= lane) target = std::min(lane + 1, top);
                    if (p.key < lastKey && target >= lane) target = std::max(lane - 1, 0);
                    if (p.key == lastKey) target = lane;
                }
                lastKey = p.key;
            } else if (p.role == Role::Low) {
                target = lane > 0 ? lane - 1 : lane + 1;
            } else if (p.role == Role::High) {
                target = lane < top ? lane + 1 : lane - 1;
            } else {
                // Beat notes sway around the middle lane.
                if (lane == centre) zig = -zig;
                target = lane == centre ? lane + zig : lane + (lane < centre ? 1 : -1);
            }
            if (start - lastEnd < wide) target = std::clamp(target, lane - 2, lane + 2);
            lane = std::clamp(target, 0, top);
            ChartNote note = p.note;
            note.lane = lane;
            out.push_back(note);
            lastEnd = note.end;
        }
    }

    const Arrangement& song_;
    const Performance& performance_;
    std::vector<Candidate> candidates_;  // by start, one per tick
    Tick musicEnd_ = 0;
    Tick gap_ = 0;
    Tick tap_ = 0;
    Tick holdMin_ = 0;
};

}  // namespace

const std::array<ChartRules, 5>& ChartRuleTable() {
    static const std::array<ChartRules, 5> kRules = {{
        {Difficulty::SuperEasy, 60, 5, 0.60, 3, 1.2},
        {Difficulty::Easy, 72, 5, 0.35, 2, 0.7},
        {Difficulty::Normal, 84, 5, 0.25, 1, 0.5},
        {Difficulty::Advanced, 96, 7, 0.20, 0, 0.4},
        {Difficulty::SuperHard, 120, 5, 0.15, 0, 0.3},
    }};
    return kRules;
}

std::vector<Chart> BuildCharts(const Arrangement& song, const Performance& performance) {
    Builder builder(song, performance);
    std::vector<Chart> charts;
    for (const ChartRules& rules : ChartRuleTable()) charts.push_back(builder.Build(rules));
    return charts;
}

}  // namespace rr::arrange
