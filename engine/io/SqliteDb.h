#pragma once
// SqliteDb: one SQLite database file, opened for safe writes from one thread at a time.
// Opened in write-ahead-log mode with full syncs, so a committed transaction survives a crash or a
// kill and a half-done one is rolled back on the next open; a busy database is waited for (5 s)
// rather than failed at once, so a reader in another process (a tool printing the table) does not
// break a writer. Every failure throws SqliteError with SQLite's own message and the file's name.
// Does not: share a connection between threads (open one per thread), migrate schemas or cache
// statements.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteDb {
public:
    /// One prepared statement. Bind positions count from 1, columns from 0.
    class Statement {
    public:
        Statement() = default;
        ~Statement();
        Statement(Statement&& other) noexcept;
        Statement& operator=(Statement&& other) noexcept;
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        Statement& Bind(int position, std::int64_t value);
        Statement& Bind(int position, double value);
        Statement& Bind(int position, std::string_view text);
        Statement& BindNull(int position);
        /// Runs to the next row: true with a row to read, false when done.
        bool Step();
        /// Runs a statement that returns no rows to its end.
        void Run();
        /// Ready to run again; the bindings stay unless cleared.
        void Reset(bool clearBindings = true);

        std::int64_t Int64(int column) const;
        double Double(int column) const;
        std::string Text(int column) const;
        bool IsNull(int column) const;

    private:
        friend class SqliteDb;
        Statement(sqlite3_stmt* statement, const SqliteDb* db) : statement_(statement), db_(db) {}
        [[noreturn]] void Fail(std::string_view what) const;

        sqlite3_stmt* statement_ = nullptr;
        const SqliteDb* db_ = nullptr;
    };

    /// A transaction that rolls back unless committed (an exception on the way leaves no half).
    class Transaction {
    public:
        explicit Transaction(SqliteDb& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        SqliteDb& db_;
        bool done_ = false;
    };

    /// Opens the file, making it (and nothing else: the folder must exist) when it is missing.
    explicit SqliteDb(const std::filesystem::path& file);
    ~SqliteDb();
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;

    /// Runs one or more statements that return no rows.
    void Exec(std::string_view sql);
    Statement Prepare(std::string_view sql);
    /// Rows changed by the last insert, update or delete.
    std::int64_t Changes() const;
    /// The first column of the first row of `sql`, or nothing when it returns no row.
    std::optional<std::int64_t> QueryInt64(std::string_view sql);

    const std::filesystem::path& file() const { return file_; }

private:
    [[noreturn]] void Fail(std::string_view what) const;

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
};

}  // namespace engine
