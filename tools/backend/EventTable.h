#pragma once
// EventTable: the back end's store of analytics events, DIR/events.sqlite. Makes the file and its
// table when missing, stores a batch in one transaction (an id already stored is left as it is, so
// a batch sent twice is stored once) and lists the events in the order they arrived.
// Does not: check the events (EventBatch does), guard itself against several threads (its owner
// holds one lock around it), or delete anything.

#include "engine/io/SqliteDb.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rr::backend {

/// One event as a client sent it.
struct Event {
    std::string id;
    std::string leg;
    std::string name;
    std::string time;                   ///< the client's ISO 8601 UTC time
    std::optional<std::string> params;  ///< compact JSON text of the params object; none for null
};

/// One event as the table holds it.
struct StoredEvent {
    std::int64_t row = 0;  ///< arrival order: later events have larger rows
    Event event;
    std::string received;  ///< the server's ISO 8601 UTC time of arrival
};

/// Which ids of a batch were stored now and which the table already had; each id once, in the
/// batch's order.
struct InsertResult {
    std::vector<std::string> stored;
    std::vector<std::string> known;
};

class EventTable {
public:
    /// The table's file inside the back end's folder; the only name the back end writes there
    /// (with SQLite's "-wal" and "-shm" files beside it).
    static constexpr const char* kFileName = "events.sqlite";

    /// Opens `dir`/events.sqlite, making the file and the table when missing. `dir` must exist;
    /// SqliteError when the file cannot be opened or made.
    explicit EventTable(const std::filesystem::path& dir);

    /// Stores the events whose ids the table does not hold yet, all in one transaction, with
    /// `received` as their time of arrival. An id repeated within the batch counts once.
    InsertResult Insert(std::span<const Event> events, std::string_view received);

    /// Up to `limit` events with rows after `afterRow`, in arrival order.
    std::vector<StoredEvent> ListSince(std::int64_t afterRow, std::size_t limit);

    const std::filesystem::path& file() const { return db_.file(); }

private:
    engine::SqliteDb db_;
};

}  // namespace rr::backend
