/*
 * Checks the SQLite wrapper: how values are bound and read back, how transactions end, and how
 * errors are told apart. Tests that need a file get a new path each, because rollback and locking
 * only show through a second opening of the same database. Failures arrive as exceptions, and
 * SqlException says whether a constraint or a lock was the cause.
 */
#include "platform/sql/Database.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

namespace Platform::Sql {
namespace {

namespace fs = std::filesystem;

// Removes the whole folder, along with any side files of an earlier run, and doesn't create it
// again, so Open has to.
fs::path Fresh(const std::string& name) {
    const fs::path folder = fs::path(TOWER_TEST_BINARY_DIR) / "sql" / name;
    fs::remove_all(folder);
    return folder / "test.db";
}

TEST(DatabaseTest, ValuesGoInAsParametersAndComeBackWhole) {
    Database db = Database::OpenInMemory();
    // The column v has no declared type, so SQLite keeps each value in the type it was bound with.
    db.Execute("CREATE TABLE t (k TEXT PRIMARY KEY, v)");
    // The length is given because the string would otherwise end at the NUL byte. The quote and
    // the statement after it must be stored as plain text.
    const std::string withNul("a\0b'; DROP TABLE t; --", 22);
    db.Run("INSERT INTO t VALUES (?1, ?2)", "text", withNul);
    db.Run("INSERT INTO t VALUES (?1, ?2)", "none", std::optional<int>());
    db.Run("INSERT INTO t VALUES (?1, ?2)", "some", std::optional<std::int64_t>(-7));
    db.Run("INSERT INTO t VALUES (?1, ?2)", "flag", true);
    db.Run("INSERT INTO t VALUES (?1, ?2)", "null", nullptr);
    db.Run("INSERT INTO t VALUES (?1, ?2)", "half", 0.5);
    EXPECT_EQ(db.QueryValue<std::string>("SELECT v FROM t WHERE k = ?1", "text"), withNul);
    EXPECT_EQ(db.QueryValue<std::int64_t>("SELECT v FROM t WHERE k = ?1", "none"), std::nullopt);
    EXPECT_EQ(db.QueryValue<std::int64_t>("SELECT v FROM t WHERE k = ?1", "some"), -7);
    EXPECT_EQ(db.QueryValue<std::int64_t>("SELECT v FROM t WHERE k = ?1", "flag"), 1);
    EXPECT_EQ(db.QueryValue<std::int64_t>("SELECT v FROM t WHERE k = ?1", "null"), std::nullopt);
    EXPECT_EQ(db.QueryValue<double>("SELECT v FROM t WHERE k = ?1", "half"), 0.5);
    EXPECT_EQ(db.QueryValue<std::int64_t>("SELECT COUNT(*) FROM t"), 6);
    // SQLite's integers are signed 64-bit, so the largest unsigned value doesn't fit and is
    // refused instead of wrapping to -1.
    EXPECT_THROW(db.Run("INSERT INTO t VALUES (?1, ?2)", "big", std::numeric_limits<std::uint64_t>::max()),
                 OverflowException);
    try {
        db.Run("INSERT INTO t VALUES (?1, ?2)", "text", 1);
        ADD_FAILURE() << "a second row with the same key";
    } catch (const SqlException& error) {
        EXPECT_TRUE(error.ConstraintFailed());
    }
    // The statement that failed is ready for the next use.
    db.Run("INSERT INTO t VALUES (?1, ?2)", "other", 1);
}

TEST(DatabaseTest, ATransactionThatEndsWithoutCommitLeavesNothing) {
    const fs::path path = Fresh("rollback");
    {
        Database db = Database::Open(path);
        db.Execute("CREATE TABLE t (v INTEGER)");
        {
            Transaction kept(db);
            db.Run("INSERT INTO t VALUES (?1)", 1);
            kept.Commit();
        }
        try {
            Transaction dropped(db);
            db.Run("INSERT INTO t VALUES (?1)", 2);
            // Unwinding destroys the transaction before the handler is reached, and its destructor
            // rolls the row back.
            throw std::runtime_error("failed half-way");
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(db.InTransaction());
    }
    Database reopened = Database::Open(path);
    // Read through a new connection, so it shows what reached the file: 1, where a kept second row
    // would make it 3.
    EXPECT_EQ(reopened.QueryValue<std::int64_t>("SELECT SUM(v) FROM t"), 1);
}

TEST(DatabaseTest, AWriterHoldingTheFilePastTheWaitIsBusy) {
    const fs::path path = Fresh("busy");
    Database first = Database::Open(path);
    first.Execute("CREATE TABLE t (v INTEGER)");
    Transaction holding(first);
    Database second = Database::Open(path, OpenOptions{.busyTimeoutMilliseconds = 5});
    try {
        // Just starting the transaction fails, with no statement run, so the write lock is taken
        // in the constructor.
        Transaction waiting(second);
        ADD_FAILURE() << "the write lock was taken twice";
    } catch (const SqlException& error) {
        EXPECT_TRUE(error.Busy());
    }
}

}  // namespace
}  // namespace Platform::Sql
