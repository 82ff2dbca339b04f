/*
 * Keeps settings in a map in memory and mirrors them to an SQLite table. SettingsStore::Open reads
 * the whole table once; after that the getters and setters touch only the map, and the setters
 * note which keys changed. Save turns those notes into a list of changes, which SettingsFile
 * writes in one transaction. Failures below the store travel as exceptions, and Open and Save turn
 * them into log entries and a fallback. PlayerPrefs forwards to the store held by the engine core.
 */
#include "platform/engine/PlayerPrefs.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>

#include "platform/base/Exception.h"
#include "platform/engine/Debug.h"
#include "platform/engine/detail/EngineCore.h"

namespace Platform {

namespace detail {

namespace {

// These numbers are written to the kind column, so renumbering them would make existing files read
// wrongly.
enum class Kind { Int = 0, Float = 1, Text = 2 };

constexpr int kBusyWaitMilliseconds = 2000;

// Another program holding the file past the wait is no damage of the file.
[[noreturn]] void ThrowError(sqlite3* db, const std::string& message) {
    // The low byte is the primary result code. An extended code such as 517 (a form of busy)
    // becomes 5, SQLITE_BUSY, and so still counts as a timeout.
    const int code = sqlite3_errcode(db) & 0xFF;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) throw TimeoutException(message);
    throw IOException(message);
}

// Owns one prepared statement and turns SQLite error codes into exceptions. The connection is only
// borrowed and must outlive it.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) Fail();
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the view need not live until the
        // statement runs. Parameter indexes start at 1.
        Check(sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, int value) {
        Check(sqlite3_bind_int(statement_, index, value));
        return *this;
    }
    Statement& Bind(int index, double value) {
        Check(sqlite3_bind_double(statement_, index, value));
        return *this;
    }
    // True while there is a row.
    bool Step() {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) return true;
        if (result != SQLITE_DONE) Fail();
        return false;
    }
    void Run() {
        Step();
        // A statement that has been stepped must be reset before it can be bound again. Clearing
        // the bindings keeps one row's values out of the next.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    sqlite3_stmt* get() { return statement_; }

private:
    void Check(int result) {
        if (result != SQLITE_OK) Fail();
    }
    [[noreturn]] void Fail() { ThrowError(db_, sqlite3_errmsg(db_)); }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// The whole text, NUL bytes included.
std::string ColumnText(sqlite3_stmt* row, int column) {
    // The text is fetched before its size, because fetching may convert the value and so change
    // its byte count. A NULL column gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

void Execute(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is copied before SQLite's buffer is freed, since ThrowError still needs it.
        const std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        ThrowError(db, text);
    }
}

}  // namespace

// The settings table of one database file.
class SettingsFile {
public:
    using Value = std::variant<int, float, std::string>;

    explicit SettingsFile(const std::filesystem::path& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            // SQLite usually hands out a connection even when opening fails, and it must still be
            // closed. The destructor does not run for a constructor that throws.
            sqlite3_close(db_);
            db_ = nullptr;
            throw IOException(message);
        }
        // Another run of the game may be saving right now.
        sqlite3_busy_timeout(db_, kBusyWaitMilliseconds);
        // Creating the table is the first real access to the file, so a lock, or content that is
        // not a database, can show up here. The connection is closed by hand because the
        // destructor will not run.
        try {
            Execute(db_,
                    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                    "value NOT NULL)");
        } catch (...) {
            sqlite3_close(db_);
            throw;
        }
    }
    ~SettingsFile() { sqlite3_close(db_); }
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    template <class F>
    void ReadAll(F&& each) {
        Statement check(db_, "PRAGMA quick_check");
        // A sound database answers with the single row "ok"; otherwise the rows describe problems,
        // and the first one goes into the exception.
        if (check.Step()) {
            const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            if (!verdict || std::string_view(verdict) != "ok") {
                throw IOException(std::string("damaged: ") + (verdict ? verdict : "no verdict"));
            }
        }
        Statement select(db_, "SELECT key, kind, value FROM settings");
        while (select.Step()) {
            sqlite3_stmt* row = select.get();
            // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so its columns may
            // lack the NOT NULL rule.
            if (sqlite3_column_type(row, 0) == SQLITE_NULL) continue;
            std::string key = ColumnText(row, 0);
            // A row whose kind is none of the three matches no case and is skipped.
            switch (static_cast<Kind>(sqlite3_column_int(row, 1))) {
                case Kind::Int: each(std::move(key), Value(sqlite3_column_int(row, 2))); break;
                case Kind::Float: {
                    // The database has no NaN; it is kept as text.
                    const float value = sqlite3_column_type(row, 2) == SQLITE_TEXT
                                            ? std::numeric_limits<float>::quiet_NaN()
                                            : static_cast<float>(sqlite3_column_double(row, 2));
                    each(std::move(key), Value(value));
                    break;
                }
                case Kind::Text: each(std::move(key), Value(ColumnText(row, 2))); break;
            }
        }
    }

    // One transaction: all of it or nothing.
    template <class Changes>
    void Write(bool clearFirst, const Changes& changes) {
        // The write lock is taken up front, so waiting for another program happens before anything
        // changes. It stands outside the try because a failed BEGIN leaves nothing to roll back.
        Execute(db_, "BEGIN IMMEDIATE");
        try {
            // The clearing comes before the changes, so keys set after a DeleteAll survive it.
            if (clearFirst) Execute(db_, "DELETE FROM settings");
            Statement upsert(db_, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)");
            Statement remove(db_, "DELETE FROM settings WHERE key = ?1");
            for (const auto& [key, value] : changes) {
                if (!value) {
                    remove.Bind(1, std::string_view(key)).Run();
                    continue;
                }
                upsert.Bind(1, std::string_view(key));
                if (const int* i = std::get_if<int>(&*value)) {
                    upsert.Bind(2, static_cast<int>(Kind::Int)).Bind(3, *i);
                } else if (const float* f = std::get_if<float>(&*value)) {
                    upsert.Bind(2, static_cast<int>(Kind::Float));
                    // SQLite stores a bound NaN as NULL, which the NOT NULL column would refuse.
                    // Text marks it instead, and ReadAll takes any text in a Float row as NaN.
                    if (std::isnan(*f)) {
                        upsert.Bind(3, std::string_view("NaN"));
                    } else {
                        // A double holds every float exactly, so the value comes back unchanged on
                        // the next load.
                        upsert.Bind(3, static_cast<double>(*f));
                    }
                } else {
                    upsert.Bind(2, static_cast<int>(Kind::Text))
                        .Bind(3, std::string_view(std::get<std::string>(*value)));
                }
                upsert.Run();
            }
            Execute(db_, "COMMIT");
        } catch (...) {
            // A COMMIT that fails as busy leaves the transaction open, so it is ended here too.
            // The rollback's own result is ignored so that the first error reaches the caller.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace detail

namespace {

// settings.db.damaged-1, -2, ...: the first name not taken.
std::filesystem::path SetAside(const std::filesystem::path& file) {
    // With -1 and -2 taken, the file becomes -3, so earlier damaged files are not overwritten.
    for (int n = 1;; ++n) {
        std::filesystem::path aside = file;
        aside += ".damaged-" + std::to_string(n);
        std::error_code error;
        if (std::filesystem::exists(aside, error)) continue;
        std::filesystem::rename(file, aside, error);
        if (error) throw IOException("Cannot move " + file.string() + " aside: " + error.message());
        // A journal left beside it belongs to the damaged file, not to the new one.
        std::filesystem::path journal = file;
        journal += "-journal";
        // SQLite would otherwise find the old journal beside the new database and could try to
        // roll it back into that file.
        if (std::filesystem::exists(journal, error)) {
            std::filesystem::path journalAside = aside;
            journalAside += "-journal";
            std::filesystem::rename(journal, journalAside, error);
        }
        return aside;
    }
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::InMemory() { return std::unique_ptr<SettingsStore>(new SettingsStore()); }

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<SettingsStore> store(new SettingsStore());
    store->path_ = file;
    std::error_code ignored;
    // An error here is not reported on its own: if the folder is really missing, opening the
    // database fails next and is handled below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    // The storage is handed to the store only after every row has been read. A load that throws
    // closes the file and leaves storage_ null, though values_ may be partly filled.
    auto load = [&] {
        auto storage = std::make_unique<detail::SettingsFile>(file);
        storage->ReadAll([&](std::string key, Value value) { store->values_[std::move(key)] = std::move(value); });
        store->storage_ = std::move(storage);
    };
    try {
        // The timeout handler must stand first, or the general one would move a file that is
        // merely in use.
        load();
    } catch (const TimeoutException& e) {
        Debug::LogError("The stored settings in " + file.string() + " are held by another program (" + e.Message() +
                        "); they live in memory for this run");
        store->values_.clear();
        store->storage_.reset();
    } catch (const std::exception& e) {
        store->values_.clear();
        try {
            // The failed load has already closed its connection, so the file is not held open by
            // this store while it is renamed.
            const auto aside = SetAside(file);
            Debug::LogError("The stored settings could not be read (" + std::string(e.what()) +
                            "); the file is kept as " + aside.filename().string() +
                            " and the game starts with empty settings");
            // The old name is free now, so this creates an empty database. If that fails as well,
            // or the file could not be moved, the store goes on without storage.
            load();
        } catch (const std::exception& again) {
            Debug::LogError("The stored settings cannot be kept in " + file.string() + " (" + again.what() +
                            "); they live in memory for this run");
            store->values_.clear();
        }
    }
    return store;
}

// Defined here because destroying storage_ needs the complete SettingsFile, which the header only
// declares.
SettingsStore::~SettingsStore() = default;

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    // The kind must match exactly; nothing is converted. GetFloat on a key holding the int 3 gives
    // the default, not 3.0.
    const int* value = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    const float* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void SettingsStore::Set(std::string_view key, Value value) {
    // The map compares string views directly, so a key string is built only for a new entry.
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    // Only the key is noted; Save looks up its value later. Setting a key to 1 and then to 2
    // therefore writes one row, with 2.
    changed_.emplace(key);
}

void SettingsStore::SetInt(std::string_view key, int value) { Set(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool SettingsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    // Deleting an absent key notes nothing, so it does not cause a write.
    if (it == values_.end()) return;
    values_.erase(it);
    changed_.emplace(key);
}

void SettingsStore::DeleteAll() {
    values_.clear();
    // The cleared flag covers the earlier changes, so their notes can go. Keys set from now on are
    // noted again and written after the table is emptied.
    changed_.clear();
    cleared_ = true;
}

bool SettingsStore::Save() {
    // Without storage there is nothing to write, so the notes are dropped. The answer is true for
    // a store made by InMemory, which has no path, and false for one whose file could not be used.
    if (!storage_) {
        changed_.clear();
        cleared_ = false;
        return path_.empty();
    }
    if (changed_.empty() && !cleared_) return true;
    // Each changed key with its value now, or none for a deleted one.
    std::vector<std::pair<std::string, std::optional<Value>>> changes;
    for (const auto& key : changed_) {
        // A noted key no longer in the map was deleted and becomes an empty optional, which Write
        // turns into a DELETE. For a key set and deleted between two saves, that DELETE matches no
        // row if the file never had it.
        const auto it = values_.find(key);
        changes.emplace_back(key, it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
    }
    try {
        storage_->Write(cleared_, changes);
    } catch (const std::exception& e) {
        Debug::LogError("The stored settings could not be saved: " + std::string(e.what()));
        return false;
    }
    // The notes are dropped only after the commit; a failed write returned earlier and left them
    // for the next Save.
    changed_.clear();
    cleared_ = false;
    return true;
}

// The engine core must already hold a store here, as the pointer is dereferenced without a check.
SettingsStore& PlayerPrefs::store() { return *detail::Core().settings; }
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return store().GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return store().GetFloat(key, defaultValue); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return store().GetString(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) { store().SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { store().SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { store().DeleteAll(); }
// The result is dropped, so a caller who must know whether the save worked has to call
// store().Save().
void PlayerPrefs::Save() { store().Save(); }

}  // namespace Platform
