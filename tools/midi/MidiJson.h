#pragma once
// A read MIDI file as JSON, for `rr-tool midi dump`: the header, the tempo, every track with its
// events, and the combined track. Enumerations appear by name; texts as read (invalid UTF-8 is
// replaced when printed). The document is written event by event to a JsonStream, never held
// whole: a file of millions of events prints in the memory of its read events.

#include "game/content/BinaryContentEvent.h"
#include "tools/JsonStream.h"

#include <nlohmann/json.hpp>

namespace Veltrano {
class BinaryContentFile;
struct BinaryContentTrack;
}  // namespace Veltrano

namespace rr::tool {

/// One event with its parameter slots (as its file or list works them out).
void WriteEventJson(const Veltrano::BinaryContentEvent& event, const Veltrano::BinaryContentEvent::ParameterSlots& slots,
                    JsonStream& json);
void WriteTrackJson(const Veltrano::BinaryContentTrack& track, JsonStream& json);
/// The whole document; makes the combined track if the file has none yet.
void WriteMidiFileJson(Veltrano::BinaryContentFile& file, JsonStream& json);

}  // namespace rr::tool
