#include "platform/sql/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <utility>

namespace Platform::Sql {

namespace {

// Has to run before any other call on the connection, because SQLite keeps only the latest error.
// A null handle means SQLite could not allocate one.
[[noreturn]] void Fail(sqlite3* db, std::string_view what = {}) {
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    if (!what.empty()) message = std::string(what) + ": " + message;
    throw SqlException(std::move(message), db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM);
}

// The file exists afterwards and only its owner may read or write it. Made here rather than by SQLite, which
// would make it with the process's default permissions.
void MakePrivate(const std::filesystem::path& path, bool create) {
    if (create) {
        // The mode applies only to a file made here; an existing one keeps its contents and is
        // narrowed by the chmod below.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            throw SqlException("Cannot open " + path.string() + ": " + std::generic_category().message(errno),
                               SQLITE_CANTOPEN);
        }
        ::close(fd);
    } else if (::access(path.c_str(), F_OK) != 0) {
        return;
    }
    if (::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0) {
        throw SqlException("Cannot restrict " + path.string() + ": " + std::generic_category().message(errno),
                           SQLITE_PERM);
    }
}

}  // namespace

// The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, masks to 5,
// which is SQLITE_BUSY.
bool SqlException::Busy() const noexcept { return (code_ & 0xFF) == SQLITE_BUSY || (code_ & 0xFF) == SQLITE_LOCKED; }
bool SqlException::ConstraintFailed() const noexcept { return (code_ & 0xFF) == SQLITE_CONSTRAINT; }

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    // Compiles only the first statement of the text. On failure SQLite leaves statement_ null, so
    // throwing from the constructor leaks nothing.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK) {
        Fail(db_);
    }
}

Statement::~Statement() { sqlite3_finalize(statement_); }

bool Statement::Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    // The error is reported by the step; the reset keeps the statement usable.
    const int code = sqlite3_extended_errcode(db_);
    // Copied before the reset, since the text belongs to SQLite and later calls may overwrite it.
    std::string message = sqlite3_errmsg(db_);
    sqlite3_reset(statement_);
    throw SqlException(std::move(message), code);
}

// Discards any rows. The bindings are cleared at the end, so parameters must be bound again before
// the next run or they read as NULL.
void Statement::Run() {
    while (Step()) {
    }
    Reset();
}

void Statement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
std::int64_t Statement::Int64(int column) const { return sqlite3_column_int64(statement_, column); }
double Statement::Double(int column) const { return sqlite3_column_double(statement_, column); }

std::string Statement::Text(int column) const {
    // The text is fetched before its length because the fetch may convert the value: the integer
    // 42 becomes "42", 2 bytes. NULL comes back as an empty string, which only IsNull tells apart
    // from empty text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : std::string();
}

// Parameter indexes start at 1, while the column numbers above start at 0.
void Statement::BindNull(int index) { Check(sqlite3_bind_null(statement_, index)); }
void Statement::BindInt64(int index, std::int64_t value) { Check(sqlite3_bind_int64(statement_, index, value)); }
void Statement::BindDouble(int index, double value) { Check(sqlite3_bind_double(statement_, index, value)); }
void Statement::BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go away after the
    // call.
    Check(sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
}

void Statement::Check(int result) const {
    if (result != SQLITE_OK) Fail(db_);
}

Database Database::Open(const std::filesystem::path& path, OpenOptions options) {
    std::error_code error;
    // The error is not read here: if the directory is missing, creating the file in MakePrivate
    // fails and throws.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    MakePrivate(path, true);
    sqlite3* db = nullptr;
    // NOMUTEX drops SQLite's lock on the connection, so two threads must not use it at the same
    // time.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        const int code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
        // A failed open can still return a handle, which must be closed, but only after its
        // message is copied. Closing null does nothing.
        sqlite3_close(db);
        throw SqlException("Cannot open " + path.string() + ": " + message, code);
    }
    // Owns the handle from here on, so a throw from the steps below closes it.
    Database database(db);
    sqlite3_busy_timeout(db, options.busyTimeoutMilliseconds);
    // Written ahead and synced at checkpoints: a commit reaches the file system before it returns, so only a
    // power cut, never a killed process, can lose it.
    database.Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON");
    // SQLite gives these the database's permissions when it makes them; ones an older run left are narrowed.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::filesystem::path companion = path;
        // Appends to the name without a separator: "a.db" becomes "a.db-wal". A companion that
        // does not exist is skipped.
        companion += suffix;
        MakePrivate(companion, false);
    }
    return database;
}

// The data lives only as long as this connection; a move carries it along.
Database Database::OpenInMemory() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        throw SqlException("Cannot open a database in memory", SQLITE_NOMEM);
    }
    Database database(db);
    database.Execute("PRAGMA foreign_keys = ON");
    return database;
}

Database::Database(sqlite3* db) : db_(db) {}

// Statements hold the raw handle, not the Database, so they keep working after the move.
Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), statements_(std::move(other.statements_)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        // Our own statements and connection go first, in that order, before the other's are taken
        // over.
        statements_.clear();
        sqlite3_close(db_);
        db_ = std::exchange(other.db_, nullptr);
        statements_ = std::move(other.statements_);
    }
    return *this;
}

Database::~Database() {
    // Statements first: a connection with statements left open does not close.
    statements_.clear();
    sqlite3_close(db_);
}

// Runs every statement in the text, in turn, and stops at the first failure; outside a transaction
// the ones before it stay in effect. The copy supplies the terminating zero that sqlite3_exec
// needs.
void Database::Execute(std::string_view sql) {
    const std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string error = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw SqlException(std::move(error), sqlite3_extended_errcode(db_));
    }
}

// The key is the exact text, so equal texts share one Statement, along with its bindings and
// position; finish and reset one use before starting another. The reference stays valid as the
// cache grows, because each statement is allocated separately.
Statement& Database::Prepared(std::string_view sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        found = statements_.emplace(std::string(sql), std::make_unique<Statement>(db_, sql)).first;
    }
    return *found->second;
}

std::int64_t Database::Changes() const { return sqlite3_changes64(db_); }

bool Database::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

// IMMEDIATE takes the write lock now, so a busy database shows up here and not halfway through the
// work. SQLite does not nest BEGIN, so a second Transaction on the same connection throws.
Transaction::Transaction(Database& db) : db_(db) { db_.Execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
    // SQLite may already have rolled back by itself after some errors, hence the check. The direct
    // call ignores failure, where Execute would throw out of a destructor.
    if (!done_ && db_.InTransaction()) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
    db_.Execute("COMMIT");
    // Set only after COMMIT succeeds; if it throws, the destructor still rolls back.
    done_ = true;
}

}  // namespace Platform::Sql
