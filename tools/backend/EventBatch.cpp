/*
 * Turns the text of an event batch into Event values, all or nothing. ParseEventBatch checks the
 * body from the outside in: nesting, syntax, the "events" array and its length, and then hands
 * each element to ReadEvent with a label such as events[3]. The helpers below it report a bad
 * member by throwing BadEvent, whose text starts with that label. ParseEventBatch catches it, so
 * the caller sees such a problem as EventBatch::error.
 */
#include "tools/backend/EventBatch.h"

#include "engine/io/JsonNesting.h"
#include "tools/backend/UtcTime.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <algorithm>
#include <stdexcept>

namespace rr::backend {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxIdLength = 64;
constexpr std::size_t kMaxNameLength = 100;
constexpr std::array<std::string_view, 3> kLegs{"engine", "firebase", "appsflyer"};

// A batch member that cannot be taken; the message names where it is.
class BadEvent : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

bool IsIdCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// Characters of valid UTF-8 text (the parser has checked it): the bytes that do not continue one.
std::size_t CharacterCount(std::string_view text) {
    // A continuation byte has the bits 10xxxxxx, so masking with 0xC0 gives 0x80 for it and for no
    // other. "é" is C3 A9 and counts as one character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// C0 controls, DEL and the C1 controls U+0080 to U+009F (UTF-8 C2 80 to C2 9F, among them NEL, a
// line break to some terminals); the events command prints one event a line, tab-separated.
bool HasControlCharacter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // In valid UTF-8 the byte after C2 is at least 0x80, so testing the upper bound is enough:
        // C2 85 is refused, while C2 A0, the no-break space, passes.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F) return true;
    }
    return false;
}

// The reference points into the JSON tree and holds only as long as `event` does; ReadEvent copies
// the text into its Event.
const std::string& StringMember(const Json& event, const char* key, const std::string& where) {
    const auto it = event.find(key);
    if (it == event.end()) throw BadEvent(fmt::format("{}: no \"{}\"", where, key));
    if (!it->is_string()) throw BadEvent(fmt::format("{}.{}: must be a string", where, key));
    return it->get_ref<const std::string&>();
}

Event ReadEvent(const Json& json, const std::string& where) {
    if (!json.is_object()) throw BadEvent(where + ": must be an object");
    Event event;
    event.id = StringMember(json, "id", where);
    // The size in bytes serves as the character count here, since every character that passes
    // IsIdCharacter is a single byte.
    if (event.id.empty() || event.id.size() > kMaxIdLength ||
        !std::all_of(event.id.begin(), event.id.end(), IsIdCharacter))
        throw BadEvent(where + ".id: must be 1 to 64 characters of A-Z, a-z, 0-9, '_' and '-'");
    event.leg = StringMember(json, "leg", where);
    if (std::find(kLegs.begin(), kLegs.end(), event.leg) == kLegs.end())
        throw BadEvent(where + ".leg: must be \"engine\", \"firebase\" or \"appsflyer\"");
    event.name = StringMember(json, "name", where);
    // Counted in characters and not bytes, so a name of 100 two-byte letters, 200 bytes long,
    // still fits.
    const std::size_t nameLength = CharacterCount(event.name);
    if (nameLength == 0 || nameLength > kMaxNameLength || HasControlCharacter(event.name))
        throw BadEvent(where + ".name: must be 1 to 100 characters, none of them a control character");
    event.time = StringMember(json, "time", where);
    if (!IsUtcTimeText(event.time))
        throw BadEvent(where + ".time: must be an ISO 8601 UTC time such as \"2026-12-26T10:00:00.123Z\"");

    // The member must be present even when there is nothing to send: null leaves Event::params
    // empty, {} is kept as the text "{}", and leaving it out is an error.
    const auto params = json.find("params");
    if (params == json.end()) throw BadEvent(where + ": no \"params\" (null for an event without any)");
    if (params->is_null()) return event;
    if (!params->is_object()) throw BadEvent(where + ".params: must be an object or null");
    // Values are limited to one level: an array, an object or a null inside params refuses the
    // event.
    for (const auto& [key, value] : params->items())
        if (!value.is_string() && !value.is_number() && !value.is_boolean())
            throw BadEvent(fmt::format("{}.params.{}: must be a string, a number or a boolean", where, key));
    event.params = params->dump();
    return event;
}

}  // namespace

EventBatch ParseEventBatch(std::string_view body, std::size_t maxEvents) {
    EventBatch batch;
    if (const auto problem = engine::JsonNestingProblem(body)) {
        batch.error = "the body's JSON is " + *problem;
        return batch;
    }
    // With exceptions off, a syntax error yields a discarded value, which is tested next.
    const Json json = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        batch.error = "the body is not JSON";
        return batch;
    }
    // A body that is not an object gets end() too, so it shares the error for a missing "events".
    const auto events = json.is_object() ? json.find("events") : json.end();
    if (events == json.end() || !events->is_array()) {
        batch.error = "the body must be an object with an \"events\" array";
        return batch;
    }
    // Tested before any event is read; exactly maxEvents still passes, and an empty array gives a
    // whole batch of no events.
    if (events->size() > maxEvents) {
        batch.error = fmt::format("a batch holds at most {} events, this one {}", maxEvents, events->size());
        return batch;
    }
    try {
        batch.events.reserve(events->size());
        for (std::size_t i = 0; i < events->size(); ++i)
            batch.events.push_back(ReadEvent((*events)[i], fmt::format("events[{}]", i)));
    } catch (const BadEvent& e) {
        // A problem in events[3] comes after three events were already added; clearing them keeps
        // an error from travelling with part of a batch.
        batch.events.clear();
        batch.error = e.what();
    }
    return batch;
}

}  // namespace rr::backend
