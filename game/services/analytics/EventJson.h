#pragma once
// EventJson: the JSON forms of the analytics upload — an event's parameters as stored, a batch as
// POST /events takes it, and the ids an answer acknowledges (docs/backend-protocol.md).
// Does not: check the protocol's limits (the store refuses what could never be sent).

#include "game/services/AnalyticParams.h"
#include "game/services/analytics/StoredEvent.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

/// The parameters as a JSON object: integers and booleans as such, floating numbers by their
/// shortest text (a float 0.1 is 0.1), text as strings; a value that JSON cannot hold (NaN, an
/// infinity) goes as its text. A repeated key keeps its last value. Invalid UTF-8 is replaced.
/// "" for none.
std::string ParamsToJson(const std::optional<AnalyticParams>& params);

/// The body of POST /events for these events.
std::string BatchToJson(const std::vector<StoredEvent>& events);
/// About how many bytes an event adds to a batch's body.
std::size_t BatchBytesOf(const StoredEvent& event);

/// The ids an answer's "stored" and "known" lists name; nothing when the body is not such an
/// answer.
std::optional<std::vector<std::string>> AcknowledgedIds(std::string_view answer);

/// Now as ISO 8601 UTC text with milliseconds.
std::string UtcNowText();

/// A fresh event id: 128 random bits as 32 lower-case hex digits.
std::string NewEventId();

}  // namespace rr
