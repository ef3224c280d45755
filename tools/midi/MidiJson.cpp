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

nlohmann::ordered_json TrackToJson(const Veltrano::BinaryContentTrack& track) {
    nlohmann::ordered_json j;
    j["trackName"] = OptionalText(track.trackName);
    j["lyricText"] = OptionalText(track.lyricText);
    j["markerText"] = OptionalText(track.markerText);
    j["notesPlayed"] = track.notesPlayed;
    j["totalTime"] = track.totalTime;
    j["programs"] = track.programs;
    j["drumPrograms"] = track.drumPrograms;
    j["eventCount"] = track.midiEvents.size();
    auto& events = j["midiEvents"] = nlohmann::ordered_json::array();
    for (const auto& e : track.midiEvents) events.push_back(EventToJson(*e));
    return j;
}

nlohmann::ordered_json MidiFileToJson(Veltrano::BinaryContentFile& file) {
    using Veltrano::BinaryContentHelper;
    nlohmann::ordered_json j;
    const auto& header = file.MidiHeader();
    j["header"] = {{"MidiFormat", BinaryContentHelper::Name(header.MidiFormat)},
                   {"TimeFormat", BinaryContentHelper::Name(header.TimeFormat)},
                   {"deltaTicksPerQuarterNote", header.deltaTicksPerQuarterNote}};
    j["BPM"] = file.BPM;
    j["MPQN"] = file.MPQN;
    // Tracks first: combining rewrites the tracks' sample times, and the dump shows them as read.
    auto& tracks = j["tracks"] = nlohmann::ordered_json::array();
    for (const auto& t : file.tracks) tracks.push_back(TrackToJson(t));
    j["combinedTrack"] = TrackToJson(file.CombinedTrack());
    return j;
}

}  // namespace rr::tool
