/*
 * Streams a parsed MIDI file as nested JSON: the file writer calls the track writer for each
 * track, and that calls the event writer for each event. All three share one JsonStream, so each
 * must close what it opens, and a key must come directly before its array or object.
 */
#include "tools/midi/MidiJson.h"

#include "game/content/BinaryContentFile.h"

#include <string>
#include <type_traits>
#include <vector>

namespace rr::tool {

namespace {

// Picks the JSON form by the type the variant holds. An empty slot becomes null, so later slots
// keep their positions in the array, and the last branch turns raw bytes into an array of numbers,
// for example 1 and 255 into [1,255].
nlohmann::ordered_json ParameterToJson(const Veltrano::BinaryContentEvent::Parameter& p) {
    return std::visit(
        [](const auto& value) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else if constexpr (std::is_same_v<T, std::uint8_t>)
                return static_cast<int>(value);
            else if constexpr (std::is_same_v<T, std::uint32_t> || std::is_same_v<T, double>)
                return value;
            else if constexpr (std::is_same_v<T, Veltrano::BinaryContentEvent::Text>)
                return std::string(value);
            else
                return std::vector<std::uint8_t>(value.bytes.begin(), value.bytes.end());
        },
        p);
}

// An absent text prints as null and an empty one as "", so the two stay distinct. Both branches
// are wrapped because the conditional operator needs one common type.
nlohmann::ordered_json OptionalText(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

// The slots come in separately because the caller obtains them from the event list, not from the
// event. The enclosing array or key must already be open in the stream.
void WriteEventJson(const Veltrano::BinaryContentEvent& event, const Veltrano::BinaryContentEvent::ParameterSlots& slots,
                    JsonStream& json) {
    using Veltrano::BinaryContentHelper;
    json.BeginObject();
    json.Unsigned("sampleTime", event.sampleTime);
    json.Unsigned("deltaTime", event.deltaTime);
    json.Unsigned("deltaTimeFromStart", event.deltaTimeFromStart);
    json.Text("midiChannelEvent", BinaryContentHelper::Name(event.midiChannelEvent));
    json.Text("midiMetaEvent", BinaryContentHelper::Name(event.midiMetaEvent));
    json.Unsigned("channel", event.channel);
    json.Unsigned("parameter1", event.parameter1);
    json.Unsigned("parameter2", event.parameter2);
    json.Key("Parameters");
    json.BeginArray();
    for (const auto& p : slots) json.Value(ParameterToJson(p));
    json.EndArray();
    json.EndObject();
}

void WriteTrackJson(const Veltrano::BinaryContentTrack& track, JsonStream& json) {
    json.BeginObject();
    json.Member("trackName", OptionalText(track.trackName));
    json.Member("lyricText", OptionalText(track.lyricText));
    json.Member("markerText", OptionalText(track.markerText));
    json.Member("notesPlayed", track.notesPlayed);
    json.Member("totalTime", track.totalTime);
    json.Member("programs", track.programs);
    json.Member("drumPrograms", track.drumPrograms);
    json.Member("eventCount", track.midiEvents.size());
    json.Key("midiEvents");
    json.BeginArray();
    // Slots are requested for one event at a time, so just one event's parameters are converted to
    // JSON at once.
    for (const Veltrano::BinaryContentEvent& e : track.midiEvents) WriteEventJson(e, track.midiEvents.Parameters(e), json);
    json.EndArray();
    json.EndObject();
}

// Takes the file by non-const reference because CombinedTrack may have to build the track and
// change the others.
void WriteMidiFileJson(Veltrano::BinaryContentFile& file, JsonStream& json) {
    using Veltrano::BinaryContentHelper;
    const auto& header = file.MidiHeader();
    json.BeginObject();
    json.Member("header", {{"MidiFormat", BinaryContentHelper::Name(header.MidiFormat)},
                           {"TimeFormat", BinaryContentHelper::Name(header.TimeFormat)},
                           {"deltaTicksPerQuarterNote", header.deltaTicksPerQuarterNote}});
    json.Member("BPM", file.BPM);
    json.Member("MPQN", file.MPQN);
    // Tracks first: combining rewrites the tracks' sample times, and the dump shows them as read.
    json.Key("tracks");
    json.BeginArray();
    for (const auto& t : file.tracks) WriteTrackJson(t, json);
    json.EndArray();
    json.Key("combinedTrack");
    WriteTrackJson(file.CombinedTrack(), json);
    json.EndObject();
    // Comes last, once the root object is closed.
    json.Finish();
}

}  // namespace rr::tool
