#pragma once
// A read MIDI file as JSON, for `rr-tool midi dump`: the header, the tempo, every track with its
// events, and the combined track. Enumerations appear by name; texts as read (invalid UTF-8 is
// replaced when printed).

#include <nlohmann/json.hpp>

namespace Veltrano {
class BinaryContentFile;
struct BinaryContentEvent;
struct BinaryContentTrack;
}  // namespace Veltrano

namespace rr::tool {

nlohmann::ordered_json EventToJson(const Veltrano::BinaryContentEvent& event);
nlohmann::ordered_json TrackToJson(const Veltrano::BinaryContentTrack& track);
/// Makes the combined track if the file has none yet.
nlohmann::ordered_json MidiFileToJson(Veltrano::BinaryContentFile& file);

}  // namespace rr::tool
