/*
 * Picks concrete keys for chord symbols. Voice tries each inversion in each octave that fits the
 * range and keeps the cheapest, so feeding each result back in as `previous` gives smooth changes
 * between chords. VoicingTone reads single keys out of such a voicing, while BassKey works from
 * the chord alone. All placement rests on LowestAtOrAbove, which anchors a pitch class to the
 * bottom of the range.
 */
#include "tools/arrange/Voicing.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace rr::arrange {
namespace {

// The second modulo is for negative values, whose remainder is negative in C++: -1 gives 11.
int PitchClass(int value) { return ((value % 12) + 12) % 12; }

// The lowest key at or above `low` with the pitch class of `pc`.
int LowestAtOrAbove(int pc, int low) { return low + PitchClass(pc - low); }

// The order of `wanted` is the preference; the chord's own order plays no part.
int IntervalOf(const Chord& chord, std::initializer_list<int> wanted, int fallback) {
    for (int w : wanted)
        if (std::find(chord.intervals.begin(), chord.intervals.end(), w) != chord.intervals.end()) return w;
    return fallback;
}

}  // namespace

std::vector<int> Voice(const Chord& chord, int shift, int low, int high, const std::vector<int>& previous,
                       bool power) {
    if (power) {
        // Neither `previous` nor `high` is consulted here.
        const int root = LowestAtOrAbove(chord.root + shift, low);
        return {root, root + IntervalOf(chord, {7, 6, 8}, 7), root + 12};
    }
    std::vector<int> classes;
    for (int interval : chord.intervals) {
        if (chord.intervals.size() > 4 && interval == 7) continue;  // a ninth chord keeps 4 notes
        const int pc = PitchClass(chord.root + interval + shift);
        if (std::find(classes.begin(), classes.end(), pc) == classes.end()) classes.push_back(pc);
    }
    const int centre = (low + high) / 2;
    std::vector<int> best;
    long bestCost = LONG_MAX;
    for (std::size_t inversion = 0; inversion < classes.size(); ++inversion) {
        for (int bottom = LowestAtOrAbove(classes[inversion], low); bottom <= high; bottom += 12) {
            std::vector<int> keys{bottom};
            for (std::size_t i = 1; i < classes.size(); ++i) {
                const int pc = classes[(inversion + i) % classes.size()];
                // The next key is the nearest one strictly above the last: after 48, pitch class 4
                // gives 48 + 1 + 3 = 52.
                keys.push_back(keys.back() + 1 + PitchClass(pc - keys.back() - 1));
            }
            if (keys.back() > high) continue;
            long cost = 0;
            if (previous.size() == keys.size()) {
                for (std::size_t i = 0; i < keys.size(); ++i) cost += std::abs(keys[i] - previous[i]);
            } else {
                // With no key-by-key match, the sum is compared instead. C major in 48 to 72 with
                // nothing before aims at 3 * 60 = 180, so 55 60 64 (179) wins.
                long sum = 0;
                for (int k : keys) sum += k;
                const long mean = previous.empty() ? centre : [&] {
                    long s = 0;
                    for (int k : previous) s += k;
                    return s / static_cast<long>(previous.size());
                }();
                cost = std::abs(sum - mean * static_cast<long>(keys.size()));
            }
            // On a tie the candidate found first stays.
            if (cost < bestCost) {
                bestCost = cost;
                best = keys;
            }
        }
    }
    if (best.empty()) {  // the range is too narrow for this chord: root position from the bottom
        best.push_back(LowestAtOrAbove(classes[0], low));
        for (std::size_t i = 1; i < classes.size(); ++i)
            best.push_back(best.back() + 1 + PitchClass(classes[i] - best.back() - 1));
    }
    return best;
}

// With three keys, n = 5 is index 4: the second key plus 12. `n` starts at 1 and the voicing must
// hold a key.
int VoicingTone(const std::vector<int>& voicing, int n) {
    const int size = static_cast<int>(voicing.size());
    const int index = n - 1;
    return voicing[static_cast<std::size_t>(index % size)] + 12 * (index / size);
}

int BassKey(const Chord& chord, char degree, int shift, int low, int high) {
    const int root = LowestAtOrAbove(chord.root + shift, low);
    // A key above `high` drops by octaves while it stays at or above `low`: in 28 to 40, degree
    // '8' of a root at 31 is 43 and falls back to 31.
    int key = root;
    switch (degree) {
        case '1': case 'x': key = LowestAtOrAbove(chord.bass + shift, low); break;
        case '2': key = root + 2; break;
        case '3': key = root + IntervalOf(chord, {3, 4, 2, 5}, 4); break;
        case '4': key = root + 5; break;
        case '5': key = root + IntervalOf(chord, {7, 6, 8}, 7); break;
        case '6': key = root + 9; break;
        case '7': key = root + IntervalOf(chord, {10, 11, 9}, 10); break;
        case '8': key = root + 12; break;
        default: break;
    }
    while (key > high && key - 12 >= low) key -= 12;
    return key;
}

}  // namespace rr::arrange
