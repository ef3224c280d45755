/*
 * Keeps events in one SQLite table whose primary key, the event's id, decides what counts as a
 * repeat. Insert sorts a batch's ids into new and already known, and ListSince reads rows back a
 * page at a time by rowid.
 */
#include "tools/backend/EventTable.h"

#include <unordered_set>

namespace rr::backend {

EventTable::EventTable(const std::filesystem::path& dir) : db_(dir / kFileName) {
    db_.Exec(
        "CREATE TABLE IF NOT EXISTS events(id TEXT PRIMARY KEY, leg TEXT, name TEXT, params TEXT, time TEXT, "
        "received TEXT)");
}

InsertResult EventTable::Insert(std::span<const Event> events, std::string_view received) {
    InsertResult result;
    // Holds views into the ids in `events`, which stay in place for the whole call.
    std::unordered_set<std::string_view> seen;
    engine::SqliteDb::Transaction transaction(db_);
    auto insert = db_.Prepare(
        "INSERT OR IGNORE INTO events(id, leg, name, params, time, received) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    for (const Event& event : events) {
        // Without this skip, a new id sent twice in one batch would be listed under both stored
        // and known.
        if (!seen.insert(event.id).second) continue;
        insert.Reset();
        insert.Bind(1, event.id).Bind(2, event.leg).Bind(3, event.name).Bind(5, event.time).Bind(6, received);
        if (event.params)
            insert.Bind(4, *event.params);
        else
            insert.BindNull(4);
        // OR IGNORE passes over an id the table holds without an error, so the change count tells
        // the cases apart: 1 for a new row, 0 for a known one.
        insert.Run();
        (db_.Changes() == 1 ? result.stored : result.known).push_back(event.id);
    }
    transaction.Commit();
    return result;
}

std::vector<StoredEvent> EventTable::ListSince(std::int64_t afterRow, std::size_t limit) {
    // The bound is exclusive: pass the last row received to get the next page, or 0 to start at
    // the first.
    auto select = db_.Prepare(
        "SELECT rowid, id, leg, name, params, time, received FROM events WHERE rowid > ?1 ORDER BY rowid LIMIT ?2");
    select.Bind(1, afterRow).Bind(2, static_cast<std::int64_t>(limit));
    std::vector<StoredEvent> rows;
    while (select.Step()) {
        StoredEvent row;
        row.row = select.Int64(0);
        row.event.id = select.Text(1);
        row.event.leg = select.Text(2);
        row.event.name = select.Text(3);
        if (!select.IsNull(4)) row.event.params = select.Text(4);
        row.event.time = select.Text(5);
        row.received = select.Text(6);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace rr::backend
