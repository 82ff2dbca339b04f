#pragma once

// The localization module. At its start it reads the local tables (the cached download, "localization.csv" in the
// data folder, then the built-in resource "localization", which only adds the keys and languages the cache lacks),
// chooses the language (English only when configured so, else the stored choice, else the device's language, which is
// then stored), and is done; then it fetches the published table once, if the configuration names one. A download that
// is a usable table (a header naming a language, a key row) replaces the cached file, written beside it and renamed
// over it, and adds its keys and languages at once; its changed texts show from the next start, when the cached file
// is read first.
//
// Its warnings and errors go to the engine log only with the configuration's enableDebugLog; each distinct
// warning is issued once per run.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/app/Module.h"
#include "core/app/ModuleRegistry.h"
#include "core/services/ILocalizationManager.h"
#include "core/services/INetworkManager.h"
#include "core/services/ISerializator.h"
#include "core/services/LocalizationConfig.h"
#include "core/services/LocalizationTable.h"

namespace OrvaneFramework {

// The player's language, kept in the local cache.
struct SelectedLanguage {
    LanguageId language = LanguageId::English;
};
BOOST_DESCRIBE_STRUCT(SelectedLanguage, (), (language))

class LocalizationManager : public Module, public virtual ILocalizationManager {
public:
    using DependsOnModules = ModuleList<INetworkManager, ISerializator>;
    using Configurable = LocalizationConfig;
    static constexpr bool DefaultModule = true;

    // The built-in table's resource path.
    static constexpr std::string_view fileName = "localization";
    // The cached table's file name in the data folder.
    static constexpr std::string_view kCacheFileName = "localization.csv";

    // Only from its configuration: a slot without one is a module that cannot be made.
    explicit LocalizationManager(ModuleConfigLink config);

    using ILocalizationManager::GetText;
    std::vector<LanguageId> GetAvailableLanguages() override;
    LanguageId CurrentLanguage() const override { return currentLanguage_; }
    std::string GetText(std::string_view key) override;
    std::string GetText(std::string_view key, std::span<const Platform::FormatArg> args) override;
    Platform::Event<void()>& OnLanguageChanged() override { return onLanguageChanged_; }
    void SetLanguage(LanguageId language) override;
    IPromise<std::string> Download(INetworkManager& networkManager) override;
    Platform::Sprite* GetLanguageIcon(LanguageId language) override;

    // The data folder's path followed by "/localization.csv".
    static std::string CachePath();

protected:
    IPromise<> GetInitPromise() override;

private:
    const LocalizationConfig& Config() const;
    char Separator() const;
    void ParseGoogleSheet(std::span<const std::string_view> rows);
    void ParseLocal();
    void DownloadSheet();
    void MergeDownload(const std::string& text);
    // The text of the trimmed key in the language, or null after a warning.
    const std::string* Lookup(std::string_view trimmedKey, LanguageId language);
    void Warn(std::string text);

    std::unordered_set<std::string> warnings_;
    LanguageId currentLanguage_ = LanguageId::English;
    Promise<> downloadPromise_ = Promise<>::Create();
    LocalizationTable dict_;
    Platform::Event<void()> onLanguageChanged_;
    // Downloads that end after the module is gone find it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
};

}  // namespace OrvaneFramework
