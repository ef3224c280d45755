#include "tools/arrange/ChartBuilder.h"

#include "tools/arrange/GeneralMidi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>

namespace rr::arrange {
namespace {

using Veltrano::Data::Difficulty;

enum class Role { Pitched, Low, High, Plain };  // Low and High: kick-like and snare-like hits

constexpr double kShortestHold = 0.4;  // seconds; a shorter hold is played as a tap
constexpr int kWeakest = -1;  // the strength of drum hits that are not kicks, snares, toms or crashes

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
        holdMin_ = std::max(BeatTicks(song_) / 2, Ticks(kShortestHold));
        maxGap_ = static_cast<Tick>(std::floor(kMaxChartGap / TickSeconds(song_, 1) + 1e-9));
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
                if (note.ghost) continue;
                if (!IsStrongDrum(note.key)) {  // hats and the like: only for the hardest chart
                    out.push_back({note.start, kWeakest, Role::Plain});
                    continue;
                }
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
            // A long note (a beat or more) is stronger where it is held over the beat or for two beats.
            const Tick length = NominalLength(note);
            const Tick beat = BeatTicks(song_);
            const bool isLong = length >= beat;
            const int at = level(note.start);
            const bool stronger = isLong && (at < 2 || length >= 2 * beat);
            out.push_back({note.start, at + (stronger ? 1 : 0), Role::Pitched, note.key, isLong ? length : 0});
        }
    }

    // Melody notes sound a little shorter than written; holds are measured on the written length,
    // the sounding one rounded up to a sixteenth note.
    static Tick NominalLength(const Note& note) {
        constexpr Tick kSixteenth = kTicksPerQuarter / 4;
        return (note.end - note.start + kSixteenth - 1) / kSixteenth * kSixteenth;
    }

    void Select(const ChartRules& rules, std::map<Tick, Placed>& placed) const {
        std::vector<const Candidate*> order;
        for (const Candidate& c : candidates_)
            if (c.strength >= rules.minStrength) order.push_back(&c);
        std::stable_sort(order.begin(), order.end(),
                         [](const Candidate* a, const Candidate* b) { return a->strength > b->strength; });
        const Tick longestHold = maxGap_ - gap_;  // the next note can still come within kMaxChartGap
        for (const Candidate* c : order) {
            const Tick s = c->start;
            Tick release = s;  // a tap is let go at once
            if (c->length > 0) release = s + std::min(c->length - gap_, longestHold);
            if (release - s < holdMin_) release = s;
            auto next = placed.upper_bound(s);
            if (next != placed.begin()) {
                const auto before = std::prev(next);
                if (before->first == s || s < ChartGapFrom(before->second.note) + gap_) continue;
            }
            if (next != placed.end() && release + gap_ > next->first) {
                release = next->first - gap_;
                if (release - s < holdMin_) release = s;
                if (s + gap_ > next->first) continue;
            }
            const bool hold = release > s;
            placed[s] = {{s, hold ? release : s + tap_, 0, hold}, c->role, c->key, c->low, c->high};
        }
    }

    // Beat notes wherever the chart would go longer than kMaxChartGap from one note's start to
    // the next, from the song's start to the end of its last sound, about `fillSpacing` apart.
    // Where a hold leaves no room for one, the hold is let go earlier.
    void Fill(const ChartRules& rules, std::map<Tick, Placed>& placed) const {
        const Tick spacing = Ticks(rules.fillSpacing);
        const Tick beat = BeatTicks(song_);
        std::vector<Placed> out;
        // Before the first note it is as if a tap stood early enough for a fill at 0.
        auto lastStart = [&] { return out.empty() ? -spacing : out.back().note.start; };
        auto lastFrom = [&] { return out.empty() ? -gap_ : ChartGapFrom(out.back().note); };
        // A point of the beat grid (beats, then halves, then quarters of a beat) in [from, to]:
        // the first `spacing` after the last start (or the latest, when `latest` or none is).
        auto pick = [&](Tick from, Tick to, bool latest) -> std::optional<Tick> {
            for (Tick grid : {beat, beat / 2, beat / 4}) {
                std::optional<Tick> chosen;
                for (Tick t = (std::max<Tick>(from, 0) + grid - 1) / grid * grid; t <= to; t += grid) {
                    chosen = t;
                    if (!latest && t - lastStart() >= spacing) break;
                }
                if (chosen) return chosen;
            }
            return std::nullopt;
        };
        // Once a rest needs filling it gets a steady pulse, not just the fewest notes.
        auto fillUpTo = [&](Tick next) {
            bool filling = false;
            while (next - lastStart() > maxGap_ || (filling && next - lastStart() >= 2 * spacing)) {
                filling = true;
                const Tick to = std::min(lastStart() + maxGap_, next - gap_);
                std::optional<Tick> chosen = pick(lastFrom() + gap_, to, false);
                if (!chosen && !out.empty() && out.back().note.hold) {
                    ChartNote& hold = out.back().note;  // let go as late as a beat note allows
                    chosen = pick(hold.start + gap_, to, true);
                    if (chosen) {
                        hold.end = *chosen - gap_;
                        if (hold.end - hold.start < holdMin_) hold = {hold.start, hold.start + tap_, 0, false};
                    }
                }
                if (!chosen) return;  // no room: the neighbours are closer than a gap apart
                out.push_back({{*chosen, *chosen + tap_, 0, false}, Role::Plain, -1, 0, 0});
            }
        };
        for (const auto& [start, p] : placed) {
            fillUpTo(start);
            out.push_back(p);
        }
        fillUpTo(musicEnd_);
        placed.clear();
        for (const Placed& p : out) placed[p.note.start] = p;
    }

    static int AbsoluteLane(const Placed& p, int lanes) {
        const int span = p.high - p.low;
        if (span <= lanes - 1) return p.key - p.low + (lanes - 1 - span) / 2;
        return static_cast<int>(std::lround(static_cast<double>(p.key - p.low) * (lanes - 1) / span));
    }

    // Lanes for the whole chart at once, by dynamic programming over (note, lane): the cheapest
    // path keeps every rise a rise, every fall a fall and every repeat on its lane, stays near
    // the lane the pitch has within the section's range, and never jumps more than 2 lanes
    // between close notes (that one is a hard rule). Notes without pitch sway by one lane.
    void AssignLanes(const ChartRules& rules, const std::map<Tick, Placed>& placed, std::vector<ChartNote>& out) const {
        constexpr double kNever = 1e18;
        // What breaking the contour costs, in lanes away from the pitch's own lane: going the wrong
        // way is worst, standing still on a rise or fall less so, and a repeated pitch may drift a lane.
        constexpr double kWrongWay = 20.0;
        constexpr double kStill = 10.0;
        constexpr double kDrift = 6.0;
        const int lanes = rules.lanes;
        const Tick wide = Ticks(kWideMoveTime);
        std::vector<const Placed*> notes;
        for (const auto& [start, p] : placed) notes.push_back(&p);
        if (notes.empty()) return;
        auto transition = [&](std::size_t i, int from, int to) {
            const Placed& before = *notes[i - 1];
            const Placed& now = *notes[i];
            const int move = std::abs(to - from);
            if (now.note.start - ChartGapFrom(before.note) < wide && move > 2) return kNever;
            if (now.role == Role::Pitched && before.role == Role::Pitched) {
                const int rise = now.key - before.key;
                const int step = to - from;
                double broken = 0.0;
                if (rise == 0) broken = step == 0 ? 0.0 : kDrift;
                else if (step == 0) broken = kStill;
                else if ((rise > 0) != (step > 0)) broken = kWrongWay;
                return broken + 0.25 * move;
            }
            const int wanted = now.role == Role::Low ? -1 : now.role == Role::High ? 1 : 0;
            if (wanted != 0) return to - from == wanted ? 0.0 : 0.6 + 0.3 * move;
            return move == 1 ? 0.0 : 0.6 * std::max(1, move);
        };
        auto stay = [&](std::size_t i, int lane) {
            const Placed& p = *notes[i];
            return p.role == Role::Pitched ? std::abs(lane - AbsoluteLane(p, lanes)) : 0.0;
        };
        std::vector<std::vector<double>> cost(notes.size(), std::vector<double>(static_cast<std::size_t>(lanes), kNever));
        std::vector<std::vector<int>> from(notes.size(), std::vector<int>(static_cast<std::size_t>(lanes), 0));
        for (int lane = 0; lane < lanes; ++lane)
            cost[0][static_cast<std::size_t>(lane)] = stay(0, lane) + 0.1 * std::abs(lane - (lanes - 1) / 2);
        for (std::size_t i = 1; i < notes.size(); ++i) {
            for (int to = 0; to < lanes; ++to) {
                for (int f = 0; f < lanes; ++f) {
                    const double t = transition(i, f, to);
                    if (t >= kNever) continue;
                    const double total = cost[i - 1][static_cast<std::size_t>(f)] + t + stay(i, to);
                    if (total < cost[i][static_cast<std::size_t>(to)]) {
                        cost[i][static_cast<std::size_t>(to)] = total;
                        from[i][static_cast<std::size_t>(to)] = f;
                    }
                }
            }
        }
        const auto& last = cost.back();
        int lane = static_cast<int>(std::min_element(last.begin(), last.end()) - last.begin());
        std::vector<int> chosen(notes.size());
        for (std::size_t i = notes.size(); i-- > 0;) {
            chosen[i] = lane;
            lane = from[i][static_cast<std::size_t>(lane)];
        }
        for (std::size_t i = 0; i < notes.size(); ++i) {
            ChartNote note = notes[i]->note;
            note.lane = chosen[i];
            out.push_back(note);
        }
    }

    const Arrangement& song_;
    const Performance& performance_;
    std::vector<Candidate> candidates_;  // by start, one per tick
    Tick musicEnd_ = 0;
    Tick gap_ = 0;
    Tick tap_ = 0;
    Tick holdMin_ = 0;
    Tick maxGap_ = 0;  // longest start-to-start distance: kMaxChartGap, rounded down to a tick
};

}  // namespace

const std::array<ChartRules, 5>& ChartRuleTable() {
    static const std::array<ChartRules, 5> kRules = {{
        {Difficulty::SuperEasy, 60, 5, 0.60, 3, 1.2},
        {Difficulty::Easy, 72, 5, 0.35, 2, 0.7},
        {Difficulty::Normal, 84, 5, 0.25, 1, 0.5},
        {Difficulty::Advanced, 96, 7, 0.20, 0, 0.4},
        {Difficulty::SuperHard, 120, 5, 0.15, kWeakest, 0.3},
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
