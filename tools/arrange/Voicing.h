#pragma once
// Chord symbols made into keys: close-position voicings for harmony parts, chosen to move as
// little as possible from the voicing before (or to sit mid-range), and chord degrees for bass.

#include "tools/arrange/Arrangement.h"

#include <vector>

namespace rr::arrange {

/// The keys of `chord` (transposed by `shift`) in close position inside [low, high], nearest to
/// `previous` (or to the middle of the range when there is none). Ninth chords drop their fifth.
/// Power voicing: root, fifth and the root an octave up, the root in the lowest octave of the range.
std::vector<int> Voice(const Chord& chord, int shift, int low, int high, const std::vector<int>& previous,
                       bool power = false);
/// The n-th key of a voicing from the bottom, from 1; past the top it goes on an octave higher.
int VoicingTone(const std::vector<int>& voicing, int n);
/// A bass key for a step: '1' or 'x' the bass note (the slash note if any), '3' the third, '5' the
/// fifth, '7' the seventh (a minor seventh if the chord has none), '8' the root an octave up,
/// '2' '4' '6' the ninth, fourth and sixth. Roots sit in the lowest octave of [low, high].
int BassKey(const Chord& chord, char degree, int shift, int low, int high);

}  // namespace rr::arrange
