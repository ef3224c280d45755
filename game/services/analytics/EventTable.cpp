/*
 * Keeps events in one SQLite table, ordered by seq, through statements prepared once and reset
 * before each use. The constructor checks the file and creates the table before preparing them,
 * because SQLite cannot prepare a statement on a missing table. Errors are not caught here, so
 * callers decide whether to retry or give up.
 */
#include "game/services/analytics/EventTable.h"

#include "game/services/analytics/EventJson.h"

namespace rr {
namespace {

// seq keeps the order of arrival; the id is what the back end dedupes by.
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    "seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, leg TEXT NOT NULL, "
    "name TEXT NOT NULL, params TEXT, time TEXT NOT NULL)";

// Hands db back so that the check and the schema fit into the initializer list, ahead of the first
// prepare.
engine::SqliteDb& Checked(engine::SqliteDb& db) {
    engine::SqliteDb::Statement check = db.Prepare("PRAGMA quick_check(1)");
    if (check.Step() && check.Text(0) != "ok") throw engine::SqliteError(db.file().string() + ": damaged: " + check.Text(0));
    db.Exec(kSchema);
    return db;
}

}  // namespace

EventTable::EventTable(const std::filesystem::path& file)
    : db_(file),
      insert_(Checked(db_).Prepare("INSERT INTO events(id, leg, name, params, time) VALUES(?, ?, ?, ?, ?)")),
      oldest_(db_.Prepare("SELECT id, leg, name, params, time FROM events ORDER BY seq LIMIT ?")),
      delete_(db_.Prepare("DELETE FROM events WHERE id = ?")) {}

void EventTable::Insert(const StoredEvent& event) {
    insert_.Reset();
    insert_.Bind(1, event.id).Bind(2, event.leg).Bind(3, event.name).Bind(5, event.time);
    // Empty parameters are stored as NULL, which Oldest turns back into an empty string.
    if (event.params.empty())
        insert_.BindNull(4);
    else
        insert_.Bind(4, event.params);
    insert_.Run();
}

std::int64_t EventTable::Count() { return db_.QueryInt64("SELECT COUNT(*) FROM events").value_or(0); }

std::vector<StoredEvent> EventTable::Oldest(std::size_t maxEvents, std::size_t maxBytes) {
    std::vector<StoredEvent> out;
    oldest_.Reset();
    oldest_.Bind(1, static_cast<std::int64_t>(maxEvents));
    std::size_t bytes = 0;
    while (oldest_.Step()) {
        StoredEvent e{oldest_.Text(0), oldest_.Text(1), oldest_.Text(2), oldest_.IsNull(3) ? std::string() : oldest_.Text(3),
                      oldest_.Text(4)};
        bytes += BatchBytesOf(e);
        // With maxBytes 1000, events of 600 and 500 give a batch of one, as 1100 is over; a first
        // event of 1500 is still taken.
        if (!out.empty() && bytes > maxBytes) break;
        out.push_back(std::move(e));
    }
    oldest_.Reset();  // ends the read, so the snapshot does not hold the log back
    return out;
}

std::int64_t EventTable::Delete(const std::vector<std::string>& ids) {
    // One commit covers the whole list instead of one for each id.
    engine::SqliteDb::Transaction transaction(db_);
    std::int64_t removed = 0;
    for (const std::string& id : ids) {
        delete_.Reset();
        delete_.Bind(1, id);
        delete_.Run();
        // Ids are unique, so this adds 1, or 0 for an absent id.
        removed += db_.Changes();
    }
    transaction.Commit();
    return removed;
}

std::int64_t EventTable::DeleteOldest(std::int64_t count) {
    // SQLite reads a negative LIMIT as no limit, which would empty the table.
    if (count <= 0) return 0;
    engine::SqliteDb::Statement drop =
        db_.Prepare("DELETE FROM events WHERE seq IN (SELECT seq FROM events ORDER BY seq LIMIT ?)");
    drop.Bind(1, count);
    drop.Run();
    return db_.Changes();
}

}  // namespace rr
