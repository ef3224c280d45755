/*
 * Wraps a SQLite connection, its prepared statements and its transactions in objects that release
 * them on destruction and turn SQLite error codes into SqliteError. Prepare hands out a Statement
 * that is bound, stepped and read column by column, and that reports errors through the SqliteDb
 * it came from. A statement or transaction therefore must not outlive its connection.
 */
#include "engine/io/SqliteDb.h"

#include <sqlite3.h>

#include <utility>

namespace engine {

SqliteDb::SqliteDb(const std::filesystem::path& file) : file_(file) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.string().c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails, and it carries the message, so
        // the text is copied before the handle is closed. A null handle means it could not be
        // allocated.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(file_.string() + ": cannot open the database: " + why);
    }
    sqlite3_busy_timeout(db_, 5000);
    try {
        // Write-ahead log with full syncs: a commit is on disk when it returns.
        Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the connection is
        // closed here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

// Statements must be finalized before this point: sqlite3_close refuses to close a connection that
// still has some.
SqliteDb::~SqliteDb() { sqlite3_close(db_); }

void SqliteDb::Fail(std::string_view what) const {
    // The message belongs to the latest call on the connection, so Fail has to come straight after
    // the call that failed.
    throw SqliteError(file_.string() + ": " + std::string(what) + ": " + sqlite3_errmsg(db_));
}

void SqliteDb::Exec(std::string_view sql) {
    char* message = nullptr;
    // sqlite3_exec needs a terminated string, which a string_view does not promise, hence the
    // copy.
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message ? message : sqlite3_errmsg(db_);
        // The message is allocated by SQLite, so it is copied into `why` and freed before the
        // throw.
        sqlite3_free(message);
        throw SqliteError(file_.string() + ": " + why);
    }
}

SqliteDb::Statement SqliteDb::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
        Fail("cannot prepare a statement");
    return Statement(statement, this);
}

std::int64_t SqliteDb::Changes() const { return sqlite3_changes64(db_); }

std::optional<std::int64_t> SqliteDb::QueryInt64(std::string_view sql) {
    Statement statement = Prepare(sql);
    if (!statement.Step()) return std::nullopt;
    return statement.Int64(0);
}

SqliteDb::Statement::~Statement() { sqlite3_finalize(statement_); }

// The source is left with a null statement, which its destructor can finalize harmlessly, so each
// handle is finalized once.
SqliteDb::Statement::Statement(Statement&& other) noexcept
    : statement_(std::exchange(other.statement_, nullptr)), db_(other.db_) {}

SqliteDb::Statement& SqliteDb::Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        statement_ = std::exchange(other.statement_, nullptr);
        db_ = other.db_;
    }
    return *this;
}

void SqliteDb::Statement::Fail(std::string_view what) const { db_->Fail(what); }

SqliteDb::Statement& SqliteDb::Statement::Bind(int position, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, position, value) != SQLITE_OK) Fail("cannot bind a value");
    return *this;
}

SqliteDb::Statement& SqliteDb::Statement::Bind(int position, double value) {
    if (sqlite3_bind_double(statement_, position, value) != SQLITE_OK) Fail("cannot bind a value");
    return *this;
}

SqliteDb::Statement& SqliteDb::Statement::Bind(int position, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's buffer may go away
    // before Step.
    if (sqlite3_bind_text64(statement_, position, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) !=
        SQLITE_OK)
        Fail("cannot bind a value");
    return *this;
}

SqliteDb::Statement& SqliteDb::Statement::BindNull(int position) {
    if (sqlite3_bind_null(statement_, position) != SQLITE_OK) Fail("cannot bind a value");
    return *this;
}

bool SqliteDb::Statement::Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    Fail("a statement failed");
}

void SqliteDb::Statement::Run() {
    while (Step()) {
    }
}

void SqliteDb::Statement::Reset(bool clearBindings) {
    // The result is ignored because sqlite3_reset repeats the error of the last step, which Step
    // has already thrown.
    sqlite3_reset(statement_);
    if (clearBindings) sqlite3_clear_bindings(statement_);
}

std::int64_t SqliteDb::Statement::Int64(int column) const { return sqlite3_column_int64(statement_, column); }
double SqliteDb::Statement::Double(int column) const { return sqlite3_column_double(statement_, column); }
bool SqliteDb::Statement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

std::string SqliteDb::Statement::Text(int column) const {
    // The text is fetched before its length, since the fetch may convert the value and change its
    // byte count. A NULL column reads as an empty string; IsNull tells the two apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

// IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and not
// at the first write halfway through.
SqliteDb::Transaction::Transaction(SqliteDb& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE"); }

SqliteDb::Transaction::~Transaction() {
    if (done_) return;
    try {
        db_.Exec("ROLLBACK");
    } catch (...) {
        // The connection is unusable then; closing it rolls back what is left.
    }
}

void SqliteDb::Transaction::Commit() {
    db_.Exec("COMMIT");
    // Set only after COMMIT succeeds; if it throws, the destructor still rolls back.
    done_ = true;
}

}  // namespace engine
