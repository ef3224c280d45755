#pragma once
// EventBatch: reads the body of a POST /events, {"events": [...]}, and checks the whole batch
// before any of it is stored: every id 1 to 64 characters of [A-Za-z0-9_-], every leg one of the
// game's three analytics back ends, every name 1 to 100 characters with no control characters,
// every time ISO 8601 UTC, every params an object of strings, numbers and booleans, or null.
// Members the protocol does not name are ignored.
// Does not: store anything (EventTable does) or limit the body's size (the server does that
// before the body is read).

#include "tools/backend/EventTable.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rr::backend {

/// The most events one batch may hold.
inline constexpr std::size_t kMaxBatchEvents = 1000;

struct EventBatch {
    std::vector<Event> events;
    std::string error;  ///< why the batch is refused ("events[3].id: ..."); empty when it is whole

    bool ok() const { return error.empty(); }
};

/// The batch in `body`, or its first problem; no events at all when there is one.
EventBatch ParseEventBatch(std::string_view body, std::size_t maxEvents = kMaxBatchEvents);

}  // namespace rr::backend
