#pragma once

// A SQLite database with prepared statements and bound parameters: values from outside never become SQL text.
//
//     Database db = Database::Open(folder / "backend.db");
//     db.Execute("CREATE TABLE IF NOT EXISTS credits (player TEXT PRIMARY KEY, balance INTEGER NOT NULL)");
//     {
//         Transaction transaction(db);
//         db.Run("INSERT INTO credits (player, balance) VALUES (?1, ?2)", playerId, 100);
//         transaction.Commit();                  // a transaction not committed is rolled back when it ends
//     }
//     std::optional<std::int64_t> balance = db.QueryValue<std::int64_t>(
//         "SELECT balance FROM credits WHERE player = ?1", playerId);
//     for (Statement& row = db.Query("SELECT player, balance FROM credits"); row.Step();) Use(row.Text(0),
//     row.Int64(1));
//
// A database file is made readable by its owner only, written ahead (WAL) and synced at checkpoints, so that a
// committed transaction survives the process being killed. Every failure is a SqlException. One thread at a time.

#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "platform/base/Exception.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Platform::Sql {

class SqlException : public IOException {
public:
    SqlException(std::string message, int code) : IOException(std::move(message)), code_(code) {}
    // SQLite's extended result code (SQLITE_CONSTRAINT_UNIQUE, SQLITE_BUSY...).
    int Code() const noexcept { return code_; }
    // Another connection held the database past the busy wait.
    bool Busy() const noexcept;
    bool ConstraintFailed() const noexcept;

private:
    int code_;
};

// One prepared statement. Parameters are numbered from 1 (?1, ?2...), columns from 0.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Resets the statement and binds the arguments to ?1, ?2... in order: integers, bool, floating point, texts,
    // nullptr and std::optional of those (empty: NULL).
    template <class... A>
    Statement& Bind(const A&... args) {
        Reset();
        int index = 0;
        (BindOne(++index, args), ...);
        return *this;
    }

    // Moves to the next row; false once there is none (the statement is then done).
    bool Step();
    // Steps to the end and resets.
    void Run();
    void Reset();

    bool IsNull(int column) const;
    std::int64_t Int64(int column) const;
    double Double(int column) const;
    // The whole text, NUL bytes included; empty for NULL.
    std::string Text(int column) const;

private:
    template <class T>
    void BindOne(int index, const T& value) {
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
            BindNull(index);
        } else if constexpr (std::is_same_v<T, bool>) {
            BindInt64(index, value ? 1 : 0);
        } else if constexpr (std::integral<T>) {
            if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
                if (value > static_cast<T>(INT64_MAX)) throw OverflowException("SQL parameter beyond a 64-bit integer");
            }
            BindInt64(index, static_cast<std::int64_t>(value));
        } else if constexpr (std::floating_point<T>) {
            BindDouble(index, static_cast<double>(value));
        } else if constexpr (std::convertible_to<const T&, std::string_view>) {
            BindText(index, std::string_view(value));
        } else {
            if (value) {
                BindOne(index, *value);
            } else {
                BindNull(index);
            }
        }
    }
    void BindNull(int index);
    void BindInt64(int index, std::int64_t value);
    void BindDouble(int index, double value);
    void BindText(int index, std::string_view text);
    void Check(int result) const;

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

struct OpenOptions {
    // How long a statement waits for another connection's write to finish.
    int busyTimeoutMilliseconds = 2000;
};

class Database {
public:
    // Opens the file, making it (and its folder) when missing, and narrows its permissions to the owner's.
    static Database Open(const std::filesystem::path& path, OpenOptions options = {});
    // A database in memory, gone when closed.
    static Database OpenInMemory();

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    ~Database();

    // Runs SQL without parameters: schema, pragmas. Several statements may follow one another.
    void Execute(std::string_view sql);

    // The prepared statement of this SQL text (made once per database, then reused), reset, with the arguments
    // bound. Querying the same text again resets a statement that is still being stepped.
    template <class... A>
    Statement& Query(std::string_view sql, const A&... args) {
        return Prepared(sql).Bind(args...);
    }
    template <class... A>
    void Run(std::string_view sql, const A&... args) {
        Query(sql, args...).Run();
    }
    // The first column of the first row; nothing without a row or for NULL.
    template <class T, class... A>
    std::optional<T> QueryValue(std::string_view sql, const A&... args) {
        Statement& statement = Query(sql, args...);
        std::optional<T> value;
        if (statement.Step() && !statement.IsNull(0)) value = Column<T>(statement);
        statement.Reset();
        return value;
    }

    // Rows changed by the last INSERT, UPDATE or DELETE.
    std::int64_t Changes() const;
    bool InTransaction() const;
    sqlite3* handle() const noexcept { return db_; }

private:
    explicit Database(sqlite3* db);
    Statement& Prepared(std::string_view sql);
    template <class T>
    static T Column(const Statement& statement) {
        if constexpr (std::is_same_v<T, std::string>) {
            return statement.Text(0);
        } else if constexpr (std::floating_point<T>) {
            return static_cast<T>(statement.Double(0));
        } else {
            return static_cast<T>(statement.Int64(0));
        }
    }

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
    };

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Statement>, TextHash, std::equal_to<>> statements_;
};

// BEGIN IMMEDIATE when made (the write lock is taken at once), COMMIT on Commit(), ROLLBACK when it ends
// without one.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace Platform::Sql
