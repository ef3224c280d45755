#pragma once
// StoredEvent: one analytics event as the on-device store keeps it and the uploader sends it.
// `params` is JSON text (an object whose values keep their kind) or empty for an event sent
// without parameters.

#include <string>

namespace rr {

struct StoredEvent {
    std::string id;    ///< 32 hex digits, made when the event is stored, kept through every retry
    std::string leg;   ///< "engine", "firebase" or "appsflyer"
    std::string name;
    std::string params;  ///< a JSON object's text, or "" for none
    std::string time;    ///< ISO 8601 UTC with milliseconds: "2026-12-26T10:00:00.123Z"

    friend bool operator==(const StoredEvent&, const StoredEvent&) = default;
};

}  // namespace rr
