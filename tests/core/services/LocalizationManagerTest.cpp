/*
 * Starts an app with the localization module and checks where its texts come from: the cached
 * table, then the built-in one, with English as fallback language and the key itself as the last
 * resort. The network module is scripted, so a test decides how and when the download of the
 * published table ends. A test sets up config, builtIn and the cache file first, then calls Start,
 * which can be repeated to play a later run on the same files and settings. Many expectations read
 * the log, because a missing text is reported there and not to the caller.
 */
#include "core/services/LocalizationManager.h"

#include "ServiceTestSupport.h"
#include "support/ScriptedNetworkManager.h"

#include "core/services/JsonSerializator.h"
#include "platform/engine/Assets.h"
#include "platform/engine/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TOWER_MODULE(TestSupport::ScriptedNetworkManager, OrvaneFramework::INetworkManager)

namespace {

using namespace OrvaneFramework;
using Platform::LogType;
using Platform::SystemLanguage;
using TestSupport::ScriptedNetworkManager;

constexpr const char* kSheetUrl = "https://example.invalid/published-sheet";

// The rows are chosen for their gaps: #only_english and #price have empty French and German cells,
// and #bad asks for a second argument that its test does not pass. No column exists for Japanese
// or Russian.
const std::string kBuiltIn =
    "Key\tEnglish\tFrench\tGerman\n"
    "#hello\tHello\tBonjour\tHallo\n"
    "#only_english\tOnly English\t\t\n"
    "#days\t{0} days\t{0} jours\t{0} Tage\n"
    "#bad\tOf {1}\tDe {1}\tVon {1}\n"
    "#price\t{0,6:N1}!\t\t\n";

// Binary, so that line ends come back as they were written and the whole file can be compared with
// the answer that was downloaded.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LocalizationManagerTest : public ServiceTesting::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        config.enableDebugLog = true;
        // German comes before English and has an icon link, English has an empty one; the language
        // list and icon tests rely on both.
        config.availableLanguages = {{LanguageId::German, SpriteLink("Tests/Flag")}, {LanguageId::English, {}}};
        factory.Add<JsonSerializator, ISerializator>();
        factory.Add<ScriptedNetworkManager, INetworkManager>();
        // The module looks its configuration up by this path, so Start has to provide `config`
        // under the same one.
        factory.Add(ModuleLink::Create<ILocalizationManager>(ModuleRegistry::Class<LocalizationManager>(), {},
                                                             ModuleConfigLink("Tests/LocalizationConfig")));
    }
    // A run with the configuration and the built-in table as they are now.
    ILocalizationManager& Start(SystemLanguage device = SystemLanguage::English) {
        // Provided by the first Start only: a change to `config` or `builtIn` after that has no
        // effect on later runs of the same test.
        if (!provided_) {
            Provide("Tests/LocalizationConfig", config);
            ProvideText("localization", builtIn);
            provided_ = true;
        }
        StartRun(device);
        // Start-up has to be finished here without a single frame, even when the table has been
        // requested and no answer has come.
        EXPECT_RESOLVED(CreateApp());
        return *app().Local();
    }
    ScriptedNetworkManager& Net() { return *dynamic_cast<ScriptedNetworkManager*>(app().Net()); }
    std::filesystem::path CacheFile() const { return folder / "localization.csv"; }
    // Replaces the whole file, in binary, so that the line breaks in the text reach the module
    // unchanged.
    void WriteCache(const std::string& text) {
        std::ofstream out(CacheFile(), std::ios::binary);
        out << text;
    }
    std::vector<std::string> Warnings() { return log().Messages(LogType::Warning); }

    LocalizationConfig config;
    std::string builtIn = kBuiltIn;

private:
    bool provided_ = false;
};

TEST_F(LocalizationManagerTest, TextsComeFromTheCurrentLanguageThenTheFallbackThenTheKeyItself) {
    ILocalizationManager& local = Start(SystemLanguage::French);
    EXPECT_EQ(local.CurrentLanguage(), LanguageId::French);
    // Start-up logs a warning of its own when no sheet address is set, so the log is cleared
    // before warnings are compared.
    log().Clear();

    EXPECT_EQ(local.GetText("#hello"), "Bonjour");
    EXPECT_TRUE(Warnings().empty());

    EXPECT_EQ(local.GetText("#only_english"), "Only English");
    // Asked twice on purpose: the exact list below allows each warning once, so a repeated miss
    // must not log again.
    EXPECT_EQ(local.GetText("#only_english"), "Only English");
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "Localization key <b>#only_english</b> for <b>French</b> is not localized!",
                              "Using fallback language for key <b>#only_english</b>!",
                          }));

    log().Clear();
    // The key is trimmed for the lookup and for the returned text, while the fallback warning
    // quotes it as it was passed. French misses first, then English, which makes three warnings
    // for this key.
    EXPECT_EQ(local.GetText(" generic_error "), "generic_error");
    EXPECT_EQ(local.GetText("A ready-made sentence."), "A ready-made sentence.");
    EXPECT_EQ(Warnings()[1], "Using fallback language for key <b> generic_error </b>!");
    EXPECT_EQ(Warnings()[2], "Localization key <b>generic_error</b> for <b>English</b> is not localized!");

    // The tables have no Japanese column, so the warning names the language as a whole and not the
    // single key.
    local.SetLanguage(LanguageId::Japanese);
    log().Clear();
    EXPECT_EQ(local.GetText("#hello"), "Hello");
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"Japanese is not localized!",
                                                    "Using fallback language for key <b>#hello</b>!"}));
}

TEST_F(LocalizationManagerTest, FormatArgumentsFillThePlaceHoldersOrLeaveABadTextUnfilled) {
    ILocalizationManager& local = Start();
    EXPECT_EQ(local.GetText("#days", 3), "3 days");
    // N1 rounds 2.25 to 2.3, and the width of 6 puts three spaces before those three characters.
    EXPECT_EQ(local.GetText("#price", 2.25), "   2.3!");
    // An unknown key is returned as its own text and is still formatted, so ready-made sentences
    // may carry place holders too.
    EXPECT_EQ(local.GetText("#unknown {0}", "x"), "#unknown x");
    log().Clear();
    // One argument fills {0} alone; the text asks for {1}, so it is returned unfilled and an error
    // is logged.
    EXPECT_EQ(local.GetText("#bad", 1), "Of {1}");
    EXPECT_EQ(log().Messages(LogType::Error), std::vector<std::string>{"Invalid format for localization key #bad!"});
}

TEST_F(LocalizationManagerTest, TheFirstStartStoresTheDevicesLanguageAndLaterStartsKeepIt) {
    Start(SystemLanguage::German);
    EXPECT_EQ(app().Local()->CurrentLanguage(), LanguageId::German);
    // The choice is stored through the serializer as the language's number, 15 for German.
    EXPECT_EQ(Platform::PlayerPrefs::GetString("SelectedLanguage"), R"({"language":15})");

    // The device now says French, but the stored choice goes first.
    ILocalizationManager& next = Start(SystemLanguage::French);
    EXPECT_EQ(next.CurrentLanguage(), LanguageId::German);
    EXPECT_EQ(next.GetText("#hello"), "Hallo");

    int changes = 0;
    next.OnLanguageChanged().Add([&] { ++changes; });
    next.SetLanguage(LanguageId::French);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Start(SystemLanguage::German).CurrentLanguage(), LanguageId::French);
}

TEST_F(LocalizationManagerTest, EnglishOnlyStoresEnglishWhateverIsChosen) {
    config.allowEnglishOnly = true;
    ILocalizationManager& local = Start(SystemLanguage::German);
    EXPECT_EQ(local.CurrentLanguage(), LanguageId::English);
    // Nothing is stored at the start here, in contrast to the ordinary first start, which stores
    // the device's language.
    EXPECT_FALSE(Platform::PlayerPrefs::HasKey("SelectedLanguage"));
    int changes = 0;
    local.OnLanguageChanged().Add([&] { ++changes; });
    local.SetLanguage(LanguageId::Russian);
    EXPECT_EQ(local.CurrentLanguage(), LanguageId::English);
    // Listeners are told although the language stays English, and what gets stored is English,
    // number 10, not the Russian that was asked for.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Platform::PlayerPrefs::GetString("SelectedLanguage"), R"({"language":10})");
}

TEST_F(LocalizationManagerTest, TheLanguageListAndIconsComeFromTheConfiguration) {
    Provide("Tests/Flag", Platform::Sprite(nullptr, Platform::Rect{}, Platform::Vector2{}, "Flag"));
    ILocalizationManager& local = Start();
    EXPECT_EQ(local.GetAvailableLanguages(), (std::vector<LanguageId>{LanguageId::German, LanguageId::English}));
    ASSERT_NE(local.GetLanguageIcon(LanguageId::German), nullptr);
    EXPECT_EQ(local.GetLanguageIcon(LanguageId::German)->name(), "Flag");
    // Null both for a listed language with an empty link and for one that is not in the list, so
    // callers have to expect it.
    EXPECT_EQ(local.GetLanguageIcon(LanguageId::English), nullptr);
    EXPECT_EQ(local.GetLanguageIcon(LanguageId::Russian), nullptr);
}

TEST_F(LocalizationManagerTest, TheCachedTableWinsAndTheBuiltInOneFillsWhatItLacks) {
    // A published table of one key row, cached by an earlier run.
    WriteCache("Key\tEnglish\r\n#hello\tHi from the cache\r\n#cached\tCached\r");
    ILocalizationManager& local = Start(SystemLanguage::French);
    // The cached table has no French column, so this French lookup ends in its English text, while
    // #days still finds French in the built-in table.
    EXPECT_EQ(local.GetText("#cached"), "Cached");
    EXPECT_EQ(local.GetText("#days", 2), "2 jours");
    local.SetLanguage(LanguageId::English);
    EXPECT_EQ(local.GetText("#hello"), "Hi from the cache");
    EXPECT_EQ(local.GetText("#days", 2), "2 days");
    EXPECT_FALSE(log().Contains(LogType::Error,
                                "Cannot parse file from resources! Should be inside "
                                "Resources/localization.csv"));

    // A cached file that is empty or was cut short leaves the built-in texts in place.
    struct Damaged {
        const char* text;
        bool invalidSheet;
    };
    // The second text breaks off inside a key. Its row has no separator and adds nothing, so
    // #hello comes from the built-in table and no sheet error is logged.
    for (const Damaged& damaged : {Damaged{"", true}, Damaged{"Key\tEnglish\r\n#hel", false}}) {
        WriteCache(damaged.text);
        ILocalizationManager& fallback = Start();
        EXPECT_EQ(fallback.GetText("#hello"), "Hello") << damaged.text;
        EXPECT_EQ(fallback.GetText("#days", 2), "2 days") << damaged.text;
        EXPECT_EQ(log().Contains(LogType::Error, "Invalid google sheet!"), damaged.invalidSheet) << damaged.text;
    }
}

TEST_F(LocalizationManagerTest, WithoutAnyTableEveryTextIsItsKey) {
    // A Resources folder without a table in it. The steps of Start are repeated by hand below,
    // because Start would provide the built-in text.
    assetsFolder = folder / "no-assets";
    std::filesystem::create_directories(assetsFolder / "Resources");
    Provide("Tests/LocalizationConfig", config);
    StartRun();
    EXPECT_RESOLVED(CreateApp());
    EXPECT_TRUE(log().Contains(LogType::Error,
                               "Cannot parse file from resources! Should be inside Resources/localization.csv"));
    EXPECT_EQ(app().Local()->GetText(" #hello "), "#hello");
    EXPECT_TRUE(log().Contains(LogType::Warning, "English is not localized!"));
}

TEST_F(LocalizationManagerTest, WithoutAnAddressTheLocalTableServesAndNothingIsFetched) {
    ILocalizationManager& local = Start(SystemLanguage::German);
    EXPECT_EQ(local.GetText("#hello"), "Hallo");
    // Without an address the module must not even ask the network module; one warning is all that
    // is left of the download.
    EXPECT_TRUE(Net().gets.empty());
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Cannot download localization, invalid url"});
}

// The published table, as the network module answers it; what the next start reads.
struct DownloadCase {
    const char* name;
    // Empty: the request fails with `error`.
    std::string answer;
    std::string error;
    bool replacesCache;
};

// The fixture already derives from a gtest class, so the parameter comes in through
// WithParamInterface and not through TestWithParam.
class LocalizationDownloadTest : public LocalizationManagerTest, public ::testing::WithParamInterface<DownloadCase> {};

// Against the old cache this table changes #hello and adds #new, so one answer shows both how a
// changed text and how a new key is treated.
const std::string kPublished = "Key\tEnglish\tRussian\r\n#hello\tHello again\tПривет\r\n#new\tNew\tНовый\r\n";
const std::string kOldCache = "Key\tEnglish\n#hello\tHello from before\n";

TEST_P(LocalizationDownloadTest, OnlyAUsableTableReplacesTheCachedOne) {
    const DownloadCase& c = GetParam();
    // Set before Start, since the configuration is provided there once.
    config.publishedGoogleSheetUrl = kSheetUrl;
    WriteCache(kOldCache);
    ILocalizationManager& local = Start();
    // The request goes out during start-up, once, with a limit of two seconds.
    ASSERT_EQ(Net().gets.size(), 1u);
    EXPECT_EQ(Net().gets[0].url, kSheetUrl);
    EXPECT_EQ(Net().gets[0].timeoutSeconds, 2);

    if (c.error.empty()) {
        // Answer and Fail settle the request on the spot, so the file can be checked right after
        // them without running a frame.
        Net().Answer(kSheetUrl, c.answer);
    } else {
        Net().Fail(kSheetUrl, c.error);
    }
    EXPECT_EQ(ReadFile(CacheFile()), c.replacesCache ? c.answer : kOldCache);
    // The temporary file must be gone whether the table was accepted, refused or never arrived.
    EXPECT_FALSE(std::filesystem::exists(folder / "localization.csv.download"));
    // A new key shows at once; a changed text from the next start on.
    EXPECT_EQ(local.GetText("#new"), c.replacesCache ? "New" : "#new");
    // A table that arrives later only adds to the one in memory, so the running app keeps the old
    // text and the next Start reads the new file.
    EXPECT_EQ(local.GetText("#hello"), "Hello from before");
    EXPECT_EQ(Start().GetText("#hello"), c.replacesCache ? "Hello again" : "Hello from before");
}

// ErrorPage and CutAfterTheHeader arrive as successful answers and must be refused for their
// content: the first has no language column, the second no key row. The last two fail as requests.
INSTANTIATE_TEST_SUITE_P(Answers, LocalizationDownloadTest,
                         ::testing::Values(DownloadCase{"GoodTable", kPublished, "", true},
                                           DownloadCase{"ErrorPage", "<html><body>Bad gateway</body></html>", "",
                                                        false},
                                           DownloadCase{"CutAfterTheHeader", "Key\tEnglish\tRussian\r\n", "", false},
                                           DownloadCase{"TimeOut", "", "Request timeout", false},
                                           DownloadCase{"HttpError", "", "HTTP/1.1 503 Service Unavailable", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationManagerTest, ADownloadThatEndsAfterTheModuleIsGoneIsDropped) {
    config.publishedGoogleSheetUrl = kSheetUrl;
    Start();
    // Copied out of the network module, because the promise must still be there to resolve after
    // the run that asked for it has ended.
    const Promise<std::string> late = Net().gets.at(0).promise;
    StartRun();
    late.Resolve(kPublished);
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));
}

}  // namespace
