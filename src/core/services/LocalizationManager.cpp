/*
 * Turns localization keys into texts of the current language. At start it fills one dictionary
 * from the cached table and then the built-in one, picks the language, and starts an optional
 * download. A usable download replaces the cache file and is parsed into the same dictionary.
 * Lookups try the current language, then the fallback language, then give back the key itself, so
 * a caller gets some text even for an unknown key.
 */
#include "core/services/LocalizationManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "core/app/IApp.h"
#include "core/app/Link.h"
#include "platform/base/Enum.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "platform/engine/Application.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Resources.h"

namespace OrvaneFramework {

TOWER_MODULE(LocalizationManager, ILocalizationManager)

namespace {

constexpr int kDownloadTimeoutSeconds = 2;

// True for an ASCII character above the space. Bytes from 0x80 up may belong to a multi-byte white
// space, so they take the slow path through Trim: a key starting with "é" (first byte 0xC3 in
// UTF-8) does, "shop" does not.
bool IsPlainEdge(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > ' ' && u < 0x80;
}

// The key without the white space around it; most keys have none, and then nothing is copied.
std::string_view TrimKey(std::string_view key, std::string& storage) {
    // The result views either `key` or `storage`, so both must outlive it. The empty test comes
    // first because front() and back() need a character.
    if (!key.empty() && IsPlainEdge(key.front()) && IsPlainEdge(key.back())) return key;
    storage = Platform::Trim(key);
    return storage;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Written beside the target and renamed over it, so the target is either the old file or the whole new one.
bool ReplaceFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::path temporary = path;
    // Appended to the file name, so the temporary file lies in the target's folder and the rename
    // stays within one folder.
    temporary += ".download";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closed before the test, because buffered bytes may fail to reach the disk only now; a
        // failed open shows in the same test. The stream must also be closed before the rename
        // below.
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) std::filesystem::remove(temporary, error);
    return !error;
}

}  // namespace

LocalizationManager::LocalizationManager(ModuleConfigLink config) : Module(std::move(config)) {}

// Without a configuration asset the defaults apply: no download, English as fallback,
// tab-separated tables.
const LocalizationConfig& LocalizationManager::Config() const {
    static const LocalizationConfig defaults;
    const auto* config = GetModuleConfig<LocalizationConfig>();
    return config ? *config : defaults;
}

char LocalizationManager::Separator() const { return Config().extention == Extention::CSV ? ',' : '\t'; }

std::string LocalizationManager::CachePath() {
    return Platform::Application::persistentDataPath() + "/" + std::string(kCacheFileName);
}

// The tables are parsed before a language is chosen, since SetLanguage raises the change event and
// its handlers may ask for texts.
IPromise<> LocalizationManager::GetInitPromise() {
    ParseLocal();

    const LocalizationConfig& config = Config();
    ISerializator* serializator = app() ? app()->Serializator() : nullptr;
    std::optional<SelectedLanguage> stored;
    if (!config.allowEnglishOnly && serializator && serializator->Exists<SelectedLanguage>()) {
        stored = serializator->Deserialize<SelectedLanguage>();
    }
    if (config.allowEnglishOnly) {
        currentLanguage_ = LanguageId::English;
    } else if (stored) {
        // Set directly: restoring a choice raises no event and writes nothing back.
        currentLanguage_ = stored->language;
    } else {
        // SetLanguage also stores the choice, so when a serializator is there the next start takes
        // the stored branch, even if the device language has changed meanwhile.
        SetLanguage(Platform::Application::isEditor() ? config.fallbackLanguage
                                                      : ToLanguageId(Platform::Application::systemLanguage()));
    }

    // Resolved before the download starts, so initialization never waits for the network.
    downloadPromise_.Resolve();
    if (config.publishedGoogleSheetUrl.empty()) {
        Warn("Cannot download localization, invalid url");
    } else {
        DownloadSheet();
    }
    return downloadPromise_;
}

void LocalizationManager::ParseGoogleSheet(std::span<const std::string_view> rows) {
    dict_.Parse(rows, Separator(), [this](std::string_view message) { LogError(message); });
}

void LocalizationManager::ParseLocal() {
    bool cached = false;
    // In the editor a cached table is never read, so it cannot hide the texts of the built-in one.
    if (!Platform::Application::isEditor()) {
        const std::filesystem::path cache = CachePath();
        // Takes the error instead of an exception; a path that cannot be checked counts as no
        // cache.
        std::error_code missing;
        if (std::filesystem::exists(cache, missing)) {
            if (const auto text = ReadFile(cache)) {
                const auto lines = LocalizationTable::SplitLines(*text);
                ParseGoogleSheet(lines);
                // The table is parsed whether usable or not; the flag only decides whether a
                // missing built-in table is an error.
                cached = LocalizationTable::IsUsable(lines, Separator());
            }
        }
    }
    // Read after the cached table, so that its texts win: the built-in one only fills the keys and languages that
    // the cache lacks (a published table may hold a few keys only, and a damaged cache none).
    if (const auto* resource = Platform::Resources::Load<Platform::TextAsset>(fileName)) {
        ParseGoogleSheet(LocalizationTable::SplitRows(resource->text()));
        return;
    }
    if (!cached) LogError("Cannot parse file from resources! Should be inside Resources/localization.csv");
}

void LocalizationManager::DownloadSheet() {
    INetworkManager* network = app() ? app()->Net() : nullptr;
    if (!network) return;
    // The weak pointer tells whether the manager still exists when the answer arrives; `this` must
    // not be touched before that check. A failed request does not reach this handler, and the
    // local texts stay in use.
    Download(*network).Done([this, alive = std::weak_ptr<int>(alive_)](const std::string& text) {
        if (!alive.expired()) MergeDownload(text);
    });
}

void LocalizationManager::MergeDownload(const std::string& text) {
    const auto rows = LocalizationTable::SplitLines(text);
    // Checked before both the write and the parse, so an unusable answer, such as an error page,
    // neither replaces the cache nor enters the dictionary.
    if (!LocalizationTable::IsUsable(rows, Separator())) {
        LogError("Invalid google sheet!");
        return;
    }
    // A failed write does not stop the parse: the rows still serve this run. Outside the editor,
    // ParseLocal reads the file at the next start.
    if (!ReplaceFile(CachePath(), text)) LogError("Cannot write " + CachePath());
    ParseGoogleSheet(rows);
}

IPromise<std::string> LocalizationManager::Download(INetworkManager& networkManager) {
    return networkManager.Get(Config().publishedGoogleSheetUrl, kDownloadTimeoutSeconds);
}

std::vector<LanguageId> LocalizationManager::GetAvailableLanguages() {
    std::vector<LanguageId> languages;
    for (const auto& entry : Config().availableLanguages) languages.push_back(entry.language);
    return languages;
}

Platform::Sprite* LocalizationManager::GetLanguageIcon(LanguageId language) {
    // The first entry wins when a language is listed twice; an unlisted language has no icon.
    for (const auto& entry : Config().availableLanguages) {
        if (entry.language == language) return entry.icon.Value();
    }
    return nullptr;
}

void LocalizationManager::SetLanguage(LanguageId language) {
    const LanguageId chosen = Config().allowEnglishOnly ? LanguageId::English : language;
    currentLanguage_ = chosen;
    // Raised after the language is set, so handlers calling GetText get the new texts. It is
    // raised even when the language is unchanged.
    onLanguageChanged_.Invoke();
    if (ISerializator* serializator = app() ? app()->Serializator() : nullptr) {
        serializator->Serialize(SelectedLanguage{chosen}, true);
    }
}

const std::string* LocalizationManager::Lookup(std::string_view trimmedKey, LanguageId language) {
    if (!dict_.Find(language)) {
        Warn(Platform::Format("{0} is not localized!", currentLanguage_));
        return nullptr;
    }
    if (const std::string* text = dict_.Find(language, trimmedKey)) return text;
    Warn(Platform::Format("Localization key <b>{0}</b> for <b>{1}</b> is not localized!", trimmedKey, language));
    return nullptr;
}

// For " title " missing in both languages the result is "title", the trimmed key.
std::string LocalizationManager::GetText(std::string_view key) {
    std::string storage;
    const std::string_view trimmed = TrimKey(key, storage);
    if (const std::string* text = Lookup(trimmed, currentLanguage_)) return *text;
    Warn("Using fallback language for key <b>" + std::string(key) + "</b>!");
    if (const std::string* text = Lookup(trimmed, Config().fallbackLanguage)) return *text;
    return std::string(trimmed);
}

std::string LocalizationManager::GetText(std::string_view key, std::span<const Platform::FormatArg> args) {
    std::string text = GetText(key);
    try {
        return Platform::FormatArgs(text, args);
    } catch (const Platform::FormatException&) {
        LogError("Invalid format for localization key " + std::string(key) + "!");
        // The text goes out with its placeholders unfilled.
        return text;
    }
}

// Logs each distinct text once, so a missing key asked for every frame gives one line. The text is
// logged before it is moved into the set.
void LocalizationManager::Warn(std::string text) {
    if (warnings_.contains(text)) return;
    LogWarning(text);
    warnings_.insert(std::move(text));
}

}  // namespace OrvaneFramework
