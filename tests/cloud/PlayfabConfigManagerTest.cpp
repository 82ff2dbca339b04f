/*
 * Checks how configurations are fetched from the backend's title data, laid over live assets or
 * returned as new values, and kept as local copies in PlayerPrefs. The fixture registers the
 * assets, installs a backend client with a logged-in player and builds a small application around
 * the module. Settings and the static login flag must be set before Start, because the module
 * meets both while the application starts. After that control moves by frames, which deliver the
 * scripted answers and the passing time, and the tests look at the fetch count, the log, the
 * assets and the stored text. The last test swaps the scripted client for a local backend that
 * reads files.
 */
#include "cloud/PlayfabConfigManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/services/CoroutineTimer.h"
#include "core/services/JsonSerializator.h"
#include "platform/backend/Backend.h"
#include "platform/backend/LocalBackend.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/json/Json.h"
#include "support/AccountFakes.h"
#include "support/HeadlessEngine.h"
#include "support/ListModuleFactory.h"
#include "support/Loggers.h"
#include "support/PromiseExpectations.h"
#include "support/ScriptedBackend.h"
#include "support/Wait.h"

namespace ConfigSyncTesting {

using namespace OrvaneFramework;

// The initial values matter to the tests: an asset that no document has reached shows 3 spins and
// "coins", so any other value proves that a document or a local copy was applied.
struct LotteryConfig : Platform::ScriptableObject {
    std::int32_t spins = 3;
    std::string prize = "coins";
};
BOOST_DESCRIBE_STRUCT(LotteryConfig, (), (spins, prize))

struct ShopConfig : Platform::ScriptableObject {
    std::int32_t price = 10;
};
BOOST_DESCRIBE_STRUCT(ShopConfig, (), (price))

struct WheelConfig : Platform::ScriptableObject {
    std::int32_t sectors = 8;
};
BOOST_DESCRIBE_STRUCT(WheelConfig, (), (sectors))

// A configuration that is no asset, declared inside the class that uses it.
struct TenjinManager {
    // Nested on purpose: the key asked for is the bare "TenjinConfig", without the enclosing
    // class, and the same name is used for the local copy.
    struct TenjinConfig {
        bool enabled = true;
        std::string key = "none";
    };
};
BOOST_DESCRIBE_STRUCT(TenjinManager::TenjinConfig, (), (enabled, key))

// The login module as the test leaves it when the application starts.
class TestAuth : public AccountTesting::FakeCloudAuthentication {
public:
    // Static because the application constructs the module itself during Start, so a test has no
    // instance to prepare beforehand. The constructor reads it, and a change made after Start has
    // no effect on the running module.
    inline static bool loggedInAtStart = false;
    TestAuth() {
        if (loggedInAtStart) LogIn("Player");
    }
};

}  // namespace ConfigSyncTesting

TOWER_ASSET_CLASS(ConfigSyncTesting::LotteryConfig)
TOWER_ASSET_CLASS(ConfigSyncTesting::ShopConfig)
TOWER_ASSET_CLASS(ConfigSyncTesting::WheelConfig)
TOWER_MODULE(ConfigSyncTesting::TestAuth, OrvaneFramework::ICloudAuthentication)

namespace ConfigSyncTesting {
namespace {

using Platform::LogType;
using Platform::PlayerPrefs;
using Platform::Backend::Backend;
using Platform::Backend::BackendError;
using Platform::Testing::ScriptedBackend;
using TenjinConfig = TenjinManager::TenjinConfig;

class ConfigApp : public App<ConfigApp> {};

// These paths only find the assets in Resources. The title data key and the PlayerPrefs key come
// from the class name, so this asset is fetched as "LotteryConfig".
constexpr const char* kLottery = "Tests/LotteryConfig";
constexpr const char* kShop = "Tests/ShopConfig";
constexpr const char* kWheel = "Tests/WheelConfig";

// The module in a started application beside the timer, the local store and a stand-in login module, over a
// scripted backend client whose player is logged in; the module logs.
class PlayfabConfigManagerTest : public Platform::Testing::EngineTest {
protected:
    // The order counts: the client has to be installed and its login answer queued before the
    // login is sent, and the frame afterwards delivers that answer, so the player is logged in
    // before any test body runs.
    void SetUp() override {
        EngineTest::SetUp();
        App<>::ResetStatics();
        // A static outlives the test that set it, so without this line a test that wants a
        // logged-out start would depend on which test ran before.
        TestAuth::loggedInAtStart = false;
        Backend::SetClient(backend);
        backend->Answer("LoginWithCustomID", ScriptedBackend::LoginAnswer("P1"));
        Backend::Client().LoginWithCustomID({.CustomId = "device"}, {}, {});
        Frame();
        Provide<LotteryConfig>(kLottery);
        Provide<ShopConfig>(kShop);
        Provide<WheelConfig>(kWheel);
        settings.enableDebugLog = true;
        // One asset is the default list. Tests that count or inspect fetches of their own replace
        // it with an empty list, so that no pass mixes its requests with theirs.
        settings.configsToSync = {ConfigAssetLink(kLottery)};
    }
    // The application goes first, while the client and the registered assets it uses still exist.
    // Client and registrations are global, so both are taken back before the next test registers
    // the same paths again.
    void TearDown() override {
        App<>::ResetStatics();
        Backend::SetClient(nullptr);
        for (const auto id : registrations) Platform::Resources::Unregister(id);
        EngineTest::TearDown();
    }

    // Registers a maker for T under the path and keeps the id, which TearDown needs to remove the
    // registration. The maker gives a freshly built object with the default field values.
    template <class T>
    void Provide(std::string path) {
        registrations.push_back(Platform::Resources::Register(
            std::move(path), [] { return std::unique_ptr<Platform::Object>(std::make_unique<T>()); }));
    }
    // The path must have been registered, since the result is dereferenced unchecked. Repeated
    // loads have to give the same object: the tests read through it what the module wrote into its
    // own loaded asset.
    template <class T>
    T& Asset(const char* path) {
        return *Platform::Resources::Load<T>(path);
    }

    // Starts an application with `settings` as the module's configuration (a new asset each time).
    void Start() {
        // The factory list grows by one further down, so the first Start uses the suffix 0 and the
        // second 1. A test that starts several applications thus never registers one path twice.
        const std::string path = "Tests/PlayfabConfigManagerConfig" + std::to_string(factories.size());
        // The settings are captured by value, so this asset keeps what they were at this Start
        // even if the test edits them for the next one.
        registrations.push_back(Platform::Resources::Register(path, [settings = settings] {
            return std::unique_ptr<Platform::Object>(std::make_unique<PlayfabConfigManagerConfig>(settings));
        }));
        // Held through a unique_ptr for the life of the fixture, so the reference stays valid when
        // the vector grows during a later Start.
        auto& factory = *factories.emplace_back(std::make_unique<TestSupport::ListModuleFactory>());
        factory.Add<CoroutineTimer, ITimer>()
            .Add<JsonSerializator, ISerializator>()
            .Add<TestAuth, ICloudAuthentication>()
            .Add(ModuleLink::Create<ICloudConfigManager>(ModuleRegistry::Class<PlayfabConfigManager>(), {},
                                                         ModuleConfigLink(path)));
        // Drops the application of an earlier Start in the same test before the next one is
        // created; manager and auth are then pointed at the new modules.
        App<>::ResetStatics();
        ConfigApp::Create(nullptr, logger, factory, false);
        manager = App<>::Core()->GetModule<PlayfabConfigManager>();
        auth = App<>::Core()->GetModule<TestAuth>();
        // A fatal assertion in a helper leaves only the helper. The test body would run on after a
        // failure here, with the null pointer still in place.
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(auth, nullptr);
    }

    // Every later GetTitleData answers these documents.
    void TitleData(const std::map<std::string, std::string>& documents) {
        // Each document goes in as a string that holds JSON text, not as a nested object. The
        // default is used once the queued answers have run out, so a test can script the first few
        // fetches and leave the rest to this.
        boost::json::object data;
        for (const auto& [key, text] : documents) data[key] = text;
        backend->SetDefault("GetTitleData", {{"Data", data}});
    }
    std::size_t Fetches() const { return backend->Calls("GetTitleData").size(); }
    // The keys the last GetTitleData asked for.
    std::string LastKeys() const {
        const auto calls = backend->Calls("GetTitleData");
        return calls.empty() ? "" : Platform::Json::ToJson(calls.back().request.at("Keys"));
    }

    // Runs frames until the promise has settled.
    template <class P>
    void Settle(const P& promise) {
        // The limit of ten frames turns a promise that stays pending into a failed expectation
        // instead of an endless loop.
        for (int frame = 0; frame < 10 && promise.CurrentState() == PromiseState::Pending; ++frame) Frame();
        EXPECT_RESOLVED(promise);
    }
    // The promise has settled by the time Done is attached, so the callback fills the result
    // before the return. An empty result stands for "no configuration"; a rejected or pending
    // promise has already been reported by Settle.
    std::optional<TenjinConfig> LoadTenjin() {
        std::optional<TenjinConfig> got;
        const auto promise = manager->LoadConfig<TenjinConfig>();
        Settle(promise);
        promise.Done([&](const std::optional<TenjinConfig>& config) { got = config; });
        return got;
    }
    // Seconds of real time, in frames of a tenth of a second.
    void Seconds(int seconds) { Frames(seconds * 10, 0.1f); }

    std::shared_ptr<ScriptedBackend> backend = std::make_shared<ScriptedBackend>();
    PlayfabConfigManagerConfig settings;
    TestSupport::SilentLogger logger;
    std::vector<std::unique_ptr<TestSupport::ListModuleFactory>> factories;
    // Borrowed from the running application and replaced by each Start; null until the first one,
    // so tests may use it only after Start.
    PlayfabConfigManager* manager = nullptr;
    TestAuth* auth = nullptr;
    std::vector<Platform::Resources::RegistrationId> registrations;
};

TEST_F(PlayfabConfigManagerTest, ANewConfigurationIsTheDocumentOfItsOwnNameElseTheLocalCopyElseNone) {
    settings.configsToSync = {};
    TestAuth::loggedInAtStart = true;
    Start();

    TitleData({});
    EXPECT_EQ(LoadTenjin(), std::nullopt);
    EXPECT_EQ(LastKeys(), R"(["TenjinConfig"])");
    EXPECT_TRUE(log().Contains(LogType::Log, "Cannot get title data with key TenjinConfig"));
    EXPECT_FALSE(PlayerPrefs::HasKey("TenjinConfig"));

    // Fields the document leaves out take their defaults, and the document is kept.
    TitleData({{"TenjinConfig", R"({"key":"abc"})"}});
    auto got = LoadTenjin();
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->enabled);
    EXPECT_EQ(got->key, "abc");
    // The local copy is the completed object written out again, not the received text: the
    // document held only the key, and the stored text has the default for enabled as well.
    EXPECT_EQ(PlayerPrefs::GetString("TenjinConfig"), R"({"enabled":true,"key":"abc"})");

    // From then on every failure answers the local copy, and leaves it as it is.
    const struct {
        const char* name;
        std::optional<std::string> document;
        const char* line;
    } failures[] = {
        {"no such document", std::nullopt, "Cannot get title data with key TenjinConfig"},
        {"a field of the wrong type", R"({"enabled":false,"key":5})", "key: expected a string, got a number"},
        {"not JSON", "{\"key\":", "Invalid JSON at offset 7"},
        {"not an object", "[1]", "expected an object, got an array"},
        {"the backend's error", std::nullopt, "Title data is down"},
    };
    // The cases share one stored copy and run in order, so each also proves that the case before
    // it did not damage the copy. In the wrong-type case enabled is false and valid, yet the
    // answer keeps true, so a half-read document is not used.
    for (const auto& failure : failures) {
        log().Clear();
        if (failure.document) {
            TitleData({{"TenjinConfig", *failure.document}});
        } else if (std::string(failure.name) == "the backend's error") {
            // The queued error goes before the default answer, which still holds the document of
            // the previous case.
            backend->Fail("GetTitleData", BackendError::Unavailable("Title data is down"));
        } else {
            TitleData({});
        }
        got = LoadTenjin();
        ASSERT_TRUE(got) << failure.name;
        EXPECT_TRUE(got->enabled) << failure.name;
        EXPECT_EQ(got->key, "abc") << failure.name;
        const auto lines = log().Messages(LogType::Log);
        // The log was cleared at the top of the loop, so this demands exactly one line per
        // failure. For the text that is not JSON the offset is 7 because its seven characters end
        // where a value should begin.
        ASSERT_EQ(lines.size(), 1u) << failure.name;
        EXPECT_NE(lines[0].find(failure.line), std::string::npos) << failure.name << ": " << lines[0];
        EXPECT_EQ(PlayerPrefs::GetString("TenjinConfig"), R"({"enabled":true,"key":"abc"})") << failure.name;
    }
}

TEST_F(PlayfabConfigManagerTest, AnAssetIsOverwrittenInPlaceKeepingTheFieldsItsDocumentLeavesOut) {
    settings.configsToSync = {};
    TestAuth::loggedInAtStart = true;
    Start();
    auto& lottery = Asset<LotteryConfig>(kLottery);

    // The document names only spins, which goes from 3 to 9, while prize keeps the value the asset
    // already had. The local copy again holds both fields.
    TitleData({{"LotteryConfig", R"({"spins":9})"}});
    Settle(manager->LoadConfig(lottery));
    EXPECT_EQ(lottery.spins, 9);
    EXPECT_EQ(lottery.prize, "coins");
    EXPECT_TRUE(log().Contains(LogType::Log, "Config loaded"));
    EXPECT_EQ(PlayerPrefs::GetString("LotteryConfig"), R"({"spins":9,"prize":"coins"})");

    // A document that does not read whole changes neither the asset nor its local copy; its error is the engine's.
    log().Clear();
    // The first field is valid and the second is not. Spins staying at 9 instead of 4 shows that
    // nothing is written to the asset until the whole document has been read.
    TitleData({{"LotteryConfig", R"({"spins":4,"prize":7})"}});
    Settle(manager->LoadConfig(lottery));
    EXPECT_EQ(lottery.spins, 9);
    EXPECT_EQ(lottery.prize, "coins");
    EXPECT_EQ(log().Count(LogType::Exception), 1u);
    EXPECT_FALSE(log().Contains(LogType::Log, "Config loaded"));
    EXPECT_EQ(PlayerPrefs::GetString("LotteryConfig"), R"({"spins":9,"prize":"coins"})");

    // Without its document it keeps its values; held as any asset it is still asked for by its own class's name.
    log().Clear();
    TitleData({});
    // The static type is now the base class, so the key can only come from the object's real
    // class. Asking by the static type would request "ScriptableObject" and find nothing.
    Platform::ScriptableObject& asAsset = lottery;
    Settle(manager->LoadConfig(asAsset));
    EXPECT_EQ(LastKeys(), R"(["LotteryConfig"])");
    EXPECT_EQ(log().Messages(LogType::Log), std::vector<std::string>{"Cannot get title data with key LotteryConfig"});
    EXPECT_EQ(lottery.spins, 9);
}

TEST_F(PlayfabConfigManagerTest, LoggedInAtTheStartItWaitsForThePassThenSyncsAgainAfterEachPause) {
    settings.configsToSync = {ConfigAssetLink(kLottery), ConfigAssetLink(kShop), ConfigAssetLink(kWheel)};
    TestAuth::loggedInAtStart = true;
    // The shop's local copy, from an earlier run, is applied before anything is fetched.
    PlayerPrefs::SetString("ShopConfig", R"({"price":25})");
    const boost::json::object documents{{"LotteryConfig", R"({"spins":5})"}, {"WheelConfig", R"({"sectors":12})"}};
    // The queue follows the order of the list: lottery, shop, wheel. The last argument is a delay
    // in frames, so the lottery's answer arrives first, the shop's error a frame later and the
    // wheel's answer last. Both scripted answers carry two documents, and each load takes the one
    // with its own key.
    backend->Answer("GetTitleData", {{"Data", documents}})
        .Fail("GetTitleData", BackendError::Unavailable("down"), 1)
        .Answer("GetTitleData", {{"Data", documents}}, 2);
    // Serves the second and third passes. It has no document for the lottery or the wheel, so only
    // the shop changes there.
    TitleData({{"ShopConfig", R"({"price":40})"}});
    Start();
    // Checked before any frame has run: the local copy is applied within Start, and the three
    // requests have gone out by then too.
    EXPECT_EQ(Asset<ShopConfig>(kShop).price, 25);
    EXPECT_EQ(Fetches(), 3u);

    const IPromise<> started = manager->InitPromise();
    Frame();
    EXPECT_EQ(Asset<LotteryConfig>(kLottery).spins, 5);
    // The start promise waits for the whole pass, not for the first asset. It resolves even though
    // one of the three loads failed.
    EXPECT_PENDING(started);
    Frames(2);
    EXPECT_RESOLVED(started);
    EXPECT_EQ(Asset<ShopConfig>(kShop).price, 25);  // its answer failed
    EXPECT_EQ(Asset<WheelConfig>(kWheel).sectors, 12);

    // The next pass begins 30 s of real time after the last load of the pass settled, and renews itself.
    Seconds(29);
    // 29 seconds fall short of the pause of 30. Two more make 31, and the next pass adds one
    // request per asset, from 3 to 6.
    EXPECT_EQ(Fetches(), 3u);
    Seconds(2);
    EXPECT_EQ(Fetches(), 6u);
    Frame();
    EXPECT_EQ(Asset<ShopConfig>(kShop).price, 40);
    Seconds(31);
    EXPECT_EQ(Fetches(), 9u);
}

TEST_F(PlayfabConfigManagerTest, AnEmptyListOrNoPauseMeansNoFurtherPass) {
    // An empty list gives no fetch at all, and a pause of zero or less gives the first pass only.
    // The 100 seconds run below would hold three further passes at a pause of 30.
    const struct {
        bool withAsset;
        float frequency;
        std::size_t fetches;
    } cases[] = {{false, 30, 0}, {true, 0, 1}, {true, -1, 1}};
    for (const auto& c : cases) {
        settings.configsToSync = c.withAsset ? std::vector{ConfigAssetLink(kLottery)} : std::vector<ConfigAssetLink>{};
        settings.autoSyncFrequency = c.frequency;
        TestAuth::loggedInAtStart = true;
        // The scripted backend keeps its record across all cases, so each case counts only the
        // calls made since its own Start.
        const std::size_t before = Fetches();
        Start();
        if (!c.withAsset) {
            EXPECT_RESOLVED(manager->InitPromise());
        }
        Seconds(100);
        EXPECT_RESOLVED(manager->InitPromise());
        EXPECT_EQ(Fetches() - before, c.fetches) << c.frequency;
    }
}

TEST_F(PlayfabConfigManagerTest, NotLoggedInAtTheStartEachLoginBeginsACycleOfItsOwn) {
    // This copy holds only prize, so the asset starts with "gems" and 3 spins. The document later
    // holds only spins, so the two sources add up to 7 spins and "gems".
    PlayerPrefs::SetString("LotteryConfig", R"({"prize":"gems"})");
    TitleData({{"LotteryConfig", R"({"spins":7})"}});
    Start();
    EXPECT_RESOLVED(manager->InitPromise());
    EXPECT_EQ(Asset<LotteryConfig>(kLottery).prize, "gems");
    Seconds(60);
    EXPECT_EQ(Fetches(), 0u);

    auth->LogIn("Player");
    // The event is what begins a cycle: the second one, ten seconds later, follows from invoking
    // it alone. Before the first, a full minute passes without a fetch.
    auth->login.Invoke();
    Frame();
    EXPECT_EQ(Fetches(), 1u);
    EXPECT_EQ(Asset<LotteryConfig>(kLottery).spins, 7);
    EXPECT_EQ(Asset<LotteryConfig>(kLottery).prize, "gems");
    Seconds(10);
    auth->login.Invoke();
    Frame();
    EXPECT_EQ(Fetches(), 2u);

    // Two cycles side by side: each pass renews itself 30 s after it ended.
    Seconds(21);
    // The passes ran at about 0 and 10 seconds. At 31 the first cycle has renewed itself, at 41
    // the second, and at 61 the first again, which gives 3, 4 and 5 fetches; the second is next
    // due at about 70.
    EXPECT_EQ(Fetches(), 3u);
    Seconds(10);
    EXPECT_EQ(Fetches(), 4u);
    Seconds(20);
    EXPECT_EQ(Fetches(), 5u);
}

TEST_F(PlayfabConfigManagerTest, ALoadThatCannotLogInAnswersWhatItHasAndNamesTheTypeItWasAskedFor) {
    settings.configsToSync = {ConfigAssetLink(kLottery), ConfigAssetLink(kShop)};
    TitleData({{"LotteryConfig", R"({"spins":7})"}});
    Start();

    // A pass begun while the player is not connected asks for a login once per asset.
    auth->LogIn("Player", false);
    auto pass = manager->SyncConfigs();
    // Both loads ask for their login inside SyncConfigs, before the first has been answered, so
    // the pair of calls appears twice and two answers are needed below.
    EXPECT_EQ(auth->calls, (AccountTesting::Strings{"Login", "LoginWithDeviceId", "Login", "LoginWithDeviceId"}));
    auth->AnswerLogin(CloudActionResult::UnknownError);
    // A login rejected for want of the player's data fails the same way, and the pass still ends.
    auth->RejectLogin("PLAYFAB: Empty payload!");
    EXPECT_RESOLVED(pass);
    // A pass holds its assets by their base class, and the message names that type. The direct
    // load further down names TenjinConfig, the type it was called with.
    EXPECT_EQ(log().Messages(LogType::Log),
              (std::vector<std::string>{"Cannot login, using default config of type ScriptableObject",
                                        "Cannot login, using default config of type ScriptableObject"}));
    EXPECT_EQ(Fetches(), 0u);
    EXPECT_EQ(Asset<LotteryConfig>(kLottery).spins, 3);

    // First run offline, nothing stored: none.
    log().Clear();
    // The outer optional tells whether the callback ran, the inner one what it received. A single
    // optional could not tell "no configuration" from "not answered yet".
    std::optional<std::optional<TenjinConfig>> got;
    manager->LoadConfig<TenjinConfig>().Done([&](const std::optional<TenjinConfig>& config) { got = config; });
    auth->AnswerLogin(CloudActionResult::Timeout);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, std::nullopt);
    EXPECT_EQ(log().Messages(LogType::Log),
              std::vector<std::string>{"Cannot login, using default config of type TenjinConfig"});

    // A login that succeeds goes on to the fetch.
    pass = manager->SyncConfigs();
    // One answer for each asset. Only the lottery has a document, and the pass still resolves with
    // the shop's missing.
    auth->AnswerLogin(CloudActionResult::Success);
    auth->AnswerLogin(CloudActionResult::Success);
    Settle(pass);
    EXPECT_EQ(Asset<LotteryConfig>(kLottery).spins, 7);
}

TEST_F(PlayfabConfigManagerTest, ADocumentEditedInTheLocalBackendReachesItsAssetWithinOneSyncPeriod) {
    const auto folder = std::filesystem::path(TOWER_TEST_BINARY_DIR) / "cloud-config-local-backend";
    // Removed before the run and not after it, so files and the database of an earlier run cannot
    // influence this one, and the last run's can still be looked at.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "title-data");
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next frame. Opening it truncates the old document.
    const auto write = [&](const std::string& text) {
        std::ofstream(folder / "title-data" / "LotteryConfig.json") << text;
    };
    write(R"({"spins":4})");
    auto local = std::make_shared<Platform::Backend::LocalBackend>(
        Platform::Backend::LocalBackendOptions{.database = folder / "backend.db", .titleData = folder / "title-data"});
    local->SetTitleId("LOCAL");
    Backend::SetClient(local);
    bool loggedIn = false;
    local->LoginWithCustomID({.CustomId = "device", .CreateAccount = true}, [&](const auto&) { loggedIn = true; }, {});
    // This backend answers in its own time, so the test runs frames until the condition holds
    // instead of counting them.
    ASSERT_TRUE(Platform::Testing::WaitUntil([&] {
        Frame();
        return loggedIn;
    }));

    TestAuth::loggedInAtStart = true;
    Start();
    auto& lottery = Asset<LotteryConfig>(kLottery);
    ASSERT_TRUE(Platform::Testing::WaitUntil([&] {
        Frame();
        return manager->InitPromise().CurrentState() != PromiseState::Pending;
    }));
    EXPECT_EQ(lottery.spins, 4);

    write(R"({"spins":6,"prize":"gems"})");
    // Makes the next pass due. Its answer may need more frames, which the wait below supplies.
    Seconds(30);
    ASSERT_TRUE(Platform::Testing::WaitUntil([&] {
        Frame();
        return lottery.spins == 6;
    }));
    EXPECT_EQ(lottery.prize, "gems");
    EXPECT_EQ(PlayerPrefs::GetString("LotteryConfig"), R"({"spins":6,"prize":"gems"})");
}

}  // namespace
}  // namespace ConfigSyncTesting
