#pragma once

// Stored settings: ints, floats and texts by key, kept across runs.
//
// Setting a value keeps it in memory; Save() writes the keys changed since the last save (and the deletions) in
// one transaction, so a crash loses only what was not saved, never half a save. The engine saves when the
// application quits and when it ends. A value read with the wrong kind (GetInt of a text) gives the default.
//
// On disk the settings are an SQLite database, settings.db in the data folder (EngineOptions::persistentSettings);
// otherwise, and in tests, they live in memory only. A file that cannot be read as settings is reported in the
// engine log, kept aside as settings.db.damaged-<n>, and the game starts with empty settings. A file another run is
// writing is waited for (up to two seconds); one held longer is left as it is and the settings live in memory for
// this run. A failed save is logged; its changes stay pending for the next save.
//
// PlayerPrefs is the engine's store; SettingsStore is the store itself, usable without an engine.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

namespace detail {
class SettingsFile;
}

class SettingsStore {
public:
    static std::unique_ptr<SettingsStore> InMemory();
    // Creates the file (and its folder) when missing.
    static std::unique_ptr<SettingsStore> Open(const std::filesystem::path& file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // True when everything is on disk (always, in memory).
    bool Save();

    // The file behind the store; empty in memory.
    const std::filesystem::path& file() const noexcept { return path_; }

private:
    using Value = std::variant<int, float, std::string>;
    SettingsStore() = default;
    void Set(std::string_view key, Value value);

    std::filesystem::path path_;
    std::unique_ptr<detail::SettingsFile> storage_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> changed_;
    bool cleared_ = false;
};

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    static SettingsStore& store();
};

}  // namespace Platform
