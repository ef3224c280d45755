#pragma once
// The musical words of an arrangement source: pitches, lengths, chord symbols, dynamics, keys.
// Each parser returns nothing for text it does not accept; the arrangement parser words the error.

#include "tools/arrange/Arrangement.h"

#include <optional>
#include <string>
#include <string_view>

namespace rr::arrange {

/// Scientific pitch: "C4" is middle C (key 60); accidentals '#' and 'b' ("F#5", "Bb3", "Ebb2"), the
/// letter in either case. Nothing for other text or a key outside 0-127.
std::optional<int> ParsePitch(std::string_view text);
/// "C4", "F#5": a key's name for messages.
std::string PitchName(int key);
/// A length in quarter notes ("2", "1.5", "3/4", "1/3") as ticks; nothing unless it is a positive
/// whole number of ticks.
std::optional<Tick> ParseLength(std::string_view text);
/// Root, quality and optional slash bass: "C", "Am", "G7", "F#m7b5", "Bbmaj7/D", "E5", "Dsus4".
std::optional<Chord> ParseChord(std::string_view text);
/// ppp pp p mp mf f ff fff as a note velocity.
std::optional<int> ParseDynamic(std::string_view text);

struct KeySignature {
    int sharps = 0;  ///< negative for flats
    bool minor = false;
};
/// "G" "major", "F#" "minor": the key signature; nothing for a key that has none (e.g. G# major).
std::optional<KeySignature> ParseKey(std::string_view tonic, std::string_view mode);

}  // namespace rr::arrange
