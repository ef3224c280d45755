/*
 * Converts notes to ordered JSON objects, one note at a time. Floats pass through ShortestDouble
 * so that they print with few digits, and note pointers become positions in the list, so
 * NoteToJson must be given the same list that the links point into.
 */
#include "tools/song/NoteJson.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace rr::tool {

// Writes the fewest digits that still read back as the same float, then parses those digits as a
// double. For 0.7f the text is "0.7" and the result is the double 0.7, where plain widening would
// give 0.699999988079071.
double ShortestDouble(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc{}) return value;
    // Starts from the widened value, so a failed parse still returns a usable number.
    double out = value;
    std::from_chars(buffer, end, out);
    return out;
}

nlohmann::ordered_json NoteToJson(const NoteData& n, const NoteList& list) {
    auto f = ShortestDouble;
    auto link = [&](const NoteData* other) -> nlohmann::ordered_json {
        const int index = list.IndexOf(other);
        // A negative index means the note is not in the list, which covers the missing neighbour
        // at either end.
        return index < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(index);
    };
    return {
        {"id", n.id},
        {"time", f(n.time)},
        {"xPlatform", f(n.xPlatform)},
        {"xSpeed", f(n.xSpeed)},
        {"xMin", f(n.xMin)},
        {"xMax", f(n.xMax)},
        {"yPlatform", f(n.yPlatform)},
        {"yChar", f(n.yChar)},
        {"platformType", static_cast<int>(n.platformType)},
        {"platformTemplateName", n.platformTemplateName},
        {"linkWithTheNext", n.linkWithTheNext},
        {"noteTemplateName", n.noteTemplateName},
        {"twistedCirclesPerZ", f(n.twistedCirclesPerZ)},
        {"beforeNoteDuration", f(n.beforeNoteDuration)},
        {"beforeWallDuration", f(n.beforeWallDuration)},
        {"beforeLandingDuration", f(n.beforeLandingDuration)},
        {"animLandingSpeed", f(n.animLandingSpeed)},
        {"animLanding", n.animLanding},
        {"animRunningStartSpeed", f(n.animRunningStartSpeed)},
        {"animRunningStart", n.animRunningStart},
        {"animRunningLoopSpeed", f(n.animRunningLoopSpeed)},
        {"animRunningLoop", n.animRunningLoop},
        {"animRunningEndSpeed", f(n.animRunningEndSpeed)},
        {"animRunningEnd", n.animRunningEnd},
        {"animJumpOffSpeed", f(n.animJumpOffSpeed)},
        {"animJumpOff", n.animJumpOff},
        {"animInTheAirBeginSpeed", f(n.animInTheAirBeginSpeed)},
        {"animInTheAirBegin", n.animInTheAirBegin},
        {"animInTheAirLoopSpeed", f(n.animInTheAirLoopSpeed)},
        {"animInTheAirLoop", n.animInTheAirLoop},
        {"animDieSpeed", f(n.animDieSpeed)},
        {"animDie", n.animDie},
        {"previousNote", link(n.previousNote)},
        {"nextNote", link(n.nextNote)},
    };
}

void WriteNotesJson(const NoteList& notes, JsonStream& json) {
    json.BeginObject();
    json.Member("noteCount", notes.size());
    json.Key("notes");
    json.BeginArray();
    // Each object is built and handed over before the next, so the whole list is never held as one
    // JSON tree here.
    for (const NoteData& note : notes) json.Value(NoteToJson(note, notes));
    json.EndArray();
    json.EndObject();
    json.Finish();
}

}  // namespace rr::tool
