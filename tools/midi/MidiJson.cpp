#include "tools/midi/MidiJson.h"

#include "game/content/BinaryContentFile.h"

#include <type_traits>

namespace rr::tool {

namespace {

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
            else
                return *value;  // a boxed text or byte array
        },
        p);
}

nlohmann::ordered_json OptionalText(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

nlohmann::ordered_json EventToJson(const Veltrano::BinaryContentEvent& event) {
    using Veltrano::BinaryContentHelper;
    nlohmann::ordered_json j;
    j["sampleTime"] = event.sampleTime;
    j["deltaTime"] = event.deltaTime;
    j["deltaTimeFromStart"] = event.deltaTimeFromStart;
    j["midiChannelEvent"] = BinaryContentHelper::Name(event.midiChannelEvent);
    j["midiMetaEvent"] = BinaryContentHelper::Name(event.midiMetaEvent);
    j["channel"] = event.channel;
    j["parameter1"] = event.parameter1;
    j["parameter2"] = event.parameter2;
    auto& parameters = j["Parameters"] = nlohmann::ordered_json::array();
    for (const auto& p : event.Parameters) parameters.push_back(ParameterToJson(p));
    return j;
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
    for (const auto& e : track.midiEvents) json.Value(EventToJson(*e));
    json.EndArray();
    json.EndObject();
}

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
    json.Finish();
}

}  // namespace rr::tool
