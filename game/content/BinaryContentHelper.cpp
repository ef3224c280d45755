/*
 * Turns enumeration values into their names for display. Each Name overload passes its own table
 * to Lookup, which uses the enumerator's number as the array index, so every table must list its
 * names in enumerator order without gaps.
 */
#include "game/content/BinaryContentHelper.h"

#include <array>
#include <cstddef>

namespace Veltrano {
namespace {

template <std::size_t N, typename Enum>
std::string_view Lookup(const std::array<std::string_view, N>& names, Enum value) {
    // A negative value becomes a huge unsigned index, so the single upper bound check catches it
    // too.
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view("Unknown");
}

constexpr std::array<std::string_view, 3> kFormats = {"SingleTrack", "MultiTrack", "MultiSong"};
constexpr std::array<std::string_view, 2> kTimeFormats = {"TicksPerBeat", "FamesPerSecond"};
// Program_Change is 5 and therefore sits sixth. A missing entry would still compile and leave an
// empty name at the end.
constexpr std::array<std::string_view, 9> kChannelEvents = {
    "None", "Note_On", "Note_Off", "Note_Aftertouch", "Controller", "Program_Change", "Channel_Aftertouch",
    "Pitch_Bend", "Unknown"};
constexpr std::array<std::string_view, 17> kMetaEvents = {
    "None", "Sequence_Number", "Text_Event", "Copyright_Notice", "Sequence_Or_Track_Name", "Instrument_Name",
    "Lyric_Text", "Marker_Text", "Cue_Point", "Midi_Channel_Prefix_Assignment", "End_of_Track", "Tempo",
    "Smpte_Offset", "Time_Signature", "Key_Signature", "Sequencer_Specific_Event", "Unknown"};

}  // namespace

std::string_view BinaryContentHelper::Name(MidiFormat value) { return Lookup(kFormats, value); }
std::string_view BinaryContentHelper::Name(MidiTimeFormat value) { return Lookup(kTimeFormats, value); }
std::string_view BinaryContentHelper::Name(MidiChannelEvent value) { return Lookup(kChannelEvents, value); }
std::string_view BinaryContentHelper::Name(MidiMetaEvent value) { return Lookup(kMetaEvents, value); }

}  // namespace Veltrano
