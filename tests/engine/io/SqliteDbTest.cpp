// The SQLite wrapper: typed round trips through bound parameters, transactions that roll back
// unless committed, and errors that name the file.

#include "engine/io/SqliteDb.h"

#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using engine::SqliteDb;
using engine::SqliteError;
using rr::test::TempFolder;
using ::testing::HasSubstr;

// Exercises the wrapper on real database files in a temporary folder. Statements are prepared,
// bound, and then either run or stepped row by row, while Exec takes plain SQL and QueryInt64
// fetches a single value. Transactions are scoped objects whose destructor undoes the work unless
// Commit was called. Failures surface as SqliteError, so the cases check the exception type and
// parts of its message.
TEST(SqliteDbTest, BoundValuesComeBackAsTheyWentIn) {
    TempFolder folder("sqlite");
    SqliteDb db(folder.path() / "t.sqlite");
    db.Exec("CREATE TABLE t(i INTEGER, d REAL, s TEXT, n TEXT)");
    // A quote and an embedded NUL reach the table as data, never as SQL.
    const std::string awkward = std::string("it's'); DROP TABLE t; --") + '\0' + "after";
    // Parameters are numbered from 1, while the result columns read below are numbered from 0.
    db.Prepare("INSERT INTO t VALUES(?, ?, ?, ?)")
        .Bind(1, std::numeric_limits<std::int64_t>::min())
        .Bind(2, 0.1)
        .Bind(3, awkward)
        .BindNull(4)
        .Run();
    EXPECT_EQ(db.Changes(), 1);
    SqliteDb::Statement row = db.Prepare("SELECT i, d, s, n FROM t");
    ASSERT_TRUE(row.Step());
    EXPECT_EQ(row.Int64(0), std::numeric_limits<std::int64_t>::min());
    // Exact comparison is fine here, because SQLite stores a REAL as the same 8-byte double.
    EXPECT_EQ(row.Double(1), 0.1);
    // Equality covers the bytes after the embedded NUL, so the text must travel with its length
    // and not as a C string.
    EXPECT_EQ(row.Text(2), awkward);
    EXPECT_TRUE(row.IsNull(3));
    EXPECT_FALSE(row.Step());
    EXPECT_EQ(db.QueryInt64("SELECT COUNT(*) FROM t"), 1);
    // A query without rows gives nullopt, which keeps it apart from a stored 0.
    EXPECT_EQ(db.QueryInt64("SELECT i FROM t WHERE 0"), std::nullopt);
}

TEST(SqliteDbTest, ATransactionLeftUncommittedLeavesNothingAndACommittedOneSurvivesReopening) {
    TempFolder folder("sqlite");
    const auto file = folder.path() / "t.sqlite";
    {
        SqliteDb db(file);
        db.Exec("CREATE TABLE t(v INTEGER)");
        try {
            // Declared inside the try block, so unwinding destroys it and rolls back before the
            // next transaction begins on the same connection.
            SqliteDb::Transaction transaction(db);
            db.Exec("INSERT INTO t VALUES(1)");
            throw std::runtime_error("half way");
        } catch (const std::runtime_error&) {
        }
        SqliteDb::Transaction transaction(db);
        db.Exec("INSERT INTO t VALUES(2)");
        transaction.Commit();
    }
    // Opened after the first connection has closed, so the row is read from the file and not from
    // that connection's state.
    SqliteDb reopened(file);
    EXPECT_EQ(reopened.QueryInt64("SELECT COUNT(*) FROM t"), 1);
    // The count alone would not tell which insert survived; the value 2 shows it is the committed
    // one.
    EXPECT_EQ(reopened.QueryInt64("SELECT v FROM t"), 2);
}

TEST(SqliteDbTest, FailuresNameTheFileAndSayWhy) {
    TempFolder folder("sqlite");
    const auto notADatabase = folder.path() / "junk.sqlite";
    std::ofstream(notADatabase) << "this is not a database file, just text that is long enough to matter";
    EXPECT_THROW(
        {
            try {
                SqliteDb db(notADatabase);
            } catch (const SqliteError& e) {
                EXPECT_THAT(e.what(), HasSubstr("junk.sqlite"));
                // Rethrown so that the surrounding EXPECT_THROW still sees the exception after the
                // message check.
                throw;
            }
        },
        SqliteError);
    // Opening creates the file but not its missing parent folder.
    EXPECT_THROW(SqliteDb(folder.path() / "missing-folder" / "t.sqlite"), SqliteError);

    SqliteDb db(folder.path() / "t.sqlite");
    try {
        db.Exec("SELECT * FROM no_such_table");
        // Reached only if Exec returns normally; without it, a missing exception would pass
        // unnoticed.
        FAIL() << "a bad statement must throw";
    } catch (const SqliteError& e) {
        EXPECT_THAT(e.what(), HasSubstr("no_such_table"));
    }
    // The syntax error is reported by Prepare itself, before any step is taken.
    EXPECT_THROW(db.Prepare("NOT SQL AT ALL"), SqliteError);
}

}  // namespace
