#pragma once
// EventTable: the analytics events table in one SQLite file, through one connection. The main
// thread's store and the uploader's thread each open their own on the same file (write-ahead log:
// one writes while the other reads). Events come out oldest first.
// Every failure throws engine::SqliteError. Does not: make ids, check sizes, or cap the table
// (EventStore does those).

#include "engine/io/SqliteDb.h"
#include "game/services/analytics/StoredEvent.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rr {

class EventTable {
public:
    /// Opens (or makes) the file and its table, and checks that the file is sound.
    explicit EventTable(const std::filesystem::path& file);

    /// Stores one event, in a transaction of its own.
    void Insert(const StoredEvent& event);
    std::int64_t Count();
    /// The oldest events: at most `maxEvents`, and no more than `maxBytes` of batch body (but
    /// always one, when there is one).
    std::vector<StoredEvent> Oldest(std::size_t maxEvents, std::size_t maxBytes);
    /// Removes these ids (absent ones are no error); how many were removed.
    std::int64_t Delete(const std::vector<std::string>& ids);
    /// Removes the `count` oldest events; how many were removed.
    std::int64_t DeleteOldest(std::int64_t count);

private:
    engine::SqliteDb db_;  // first: the statements below are finalized before it closes
    engine::SqliteDb::Statement insert_;
    engine::SqliteDb::Statement oldest_;
    engine::SqliteDb::Statement delete_;
};

}  // namespace rr
