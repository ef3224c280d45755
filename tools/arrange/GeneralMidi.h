#pragma once
// General MIDI names: the 128 programs, the percussion keys by short name and the drum kits, so an
// arrangement can say "program flute" and "kit brush" instead of numbers.

#include <optional>
#include <string_view>

namespace rr::arrange {

/// The program's General MIDI name ("Acoustic Grand Piano" for 0).
std::string_view ProgramName(int program);
/// A program from its GM name, compared on letters and digits only and without case
/// ("acoustic-guitar-nylon" is "Acoustic Guitar (nylon)"), or from its number 0-127.
std::optional<int> FindProgram(std::string_view text);
/// A drum kit's program from its name: standard room power electronic tr808 jazz brush orchestra.
std::optional<int> FindKit(std::string_view text);
/// A percussion key from a short name (kick snare hat openhat crash ride ...; see songs/README.md)
/// or from its number 27-87.
std::optional<int> FindDrum(std::string_view text);
/// Kicks, snares, claps, toms and crashes: the hits a chart may follow.
bool IsStrongDrum(int key);

}  // namespace rr::arrange
