/*
 * Runs the wallet module inside a small application whose cloud calls are recorded and stay
 * unanswered until a test answers them. Start boots the application and subscribes to the credits,
 * the test then answers or fails a recorded call by its index, and the checks compare the
 * published values with the wallet text left in PlayerPrefs. Those preferences outlive a Start,
 * which is how a test plays a later launch. Calls count from 0 in each run, because every boot
 * makes its own scripted module.
 */
#include "cloud/WalletManager.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/data/Wallet.h"
#include "core/services/JsonSerializator.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/json/Json.h"
#include "support/HeadlessEngine.h"
#include "support/ListModuleFactory.h"
#include "support/Loggers.h"
#include "support/PromiseExpectations.h"
#include "support/TestBoot.h"

namespace WalletTesting {

using namespace OrvaneFramework;
using Code = CloudScriptResponseCode;

// Keeps every call and answers it when the test says, in any order.
class ScriptedCloudScript : public Module, public virtual ICloudScriptManager {
public:
    struct Call {
        std::string method;
        std::string args;
        // Held until Answer or Fail invokes it, so a request can stay open across resumes and
        // forced balances.
        Delivery deliver;
    };
    std::vector<Call> calls;

    void ExecuteCloudScript(std::string_view method, CloudScriptArgs args, bool, bool, const RecordType&,
                            Delivery deliver) override {
        // Null arguments are recorded as an empty string, which keeps them apart from an empty
        // argument object, recorded as "{}".
        calls.push_back(
            {std::string(method), args.value() ? Platform::Json::ToJson(*args.value()) : "", std::move(deliver)});
    }
    // An index without a recorded call makes at() throw, so a request that was never sent fails
    // the test instead of reading past the vector.
    void Answer(std::size_t call, const Wallet& wallet) { calls.at(call).deliver(std::any(wallet), Code::OK); }
    void Fail(std::size_t call, Code code) { calls.at(call).deliver({}, code); }
};

}  // namespace WalletTesting

TOWER_MODULE(WalletTesting::ScriptedCloudScript, OrvaneFramework::ICloudScriptManager)

namespace WalletTesting {
namespace {

using Platform::PlayerPrefs;

class WalletApp : public App<WalletApp> {};

// The module in an application beside the local store and a scripted cloud-function module. Each Start is a new
// run of the application over the same stored settings.
class WalletManagerTest : public Platform::Testing::EngineTest {
protected:
    // The application is dropped before the engine it was booted on is torn down.
    void TearDown() override {
        App<>::ResetStatics();
        EngineTest::TearDown();
    }

    // Requires the scripted answers of the former run to be finished with: wallet and script are
    // pointed at the new run's modules, and call indexes begin again at 0.
    void Start() {
        App<>::ResetStatics();
        // The vector owns the factories by pointer, so the reference handed to Create stays valid
        // when a later Start makes the vector grow.
        auto& factory = *factories.emplace_back(std::make_unique<TestSupport::ListModuleFactory>());
        factory.Add<JsonSerializator, ISerializator>()
            .Add<ScriptedCloudScript, ICloudScriptManager>()
            .Add<WalletManager, IWalletManager>();
        WalletApp::Create(&boot, logger, factory, false);
        wallet = App<>::Core()->GetModule<IWalletManager>();
        script = App<>::Core()->GetModule<ScriptedCloudScript>();
        ASSERT_NE(wallet, nullptr);
        ASSERT_NE(script, nullptr);
        // Cleared and subscribed after Create, so published holds just the changes that follow the
        // boot of this run.
        published.clear();
        wallet->Credits().AddOnValueChanged([this](const int& credits) { published.push_back(credits); });
    }
    IPromise<> Started() const { return dynamic_cast<WalletManager&>(*wallet).InitPromise(); }
    // A missing key and an empty stored text both read as "", which lets a test compare with one
    // string.
    std::string Stored() const { return PlayerPrefs::HasKey("Wallet") ? PlayerPrefs::GetString("Wallet") : ""; }

    TestSupport::TestBoot boot;
    TestSupport::SilentLogger logger;
    std::vector<std::unique_ptr<TestSupport::ListModuleFactory>> factories;
    IWalletManager* wallet = nullptr;
    ScriptedCloudScript* script = nullptr;
    std::vector<int> published;
};

TEST_F(WalletManagerTest, TheStartReadsTheWalletKeepsItAndPublishesIt) {
    Start();
    ASSERT_EQ(script->calls.size(), 1u);
    EXPECT_EQ(script->calls[0].method, "GetWallet");
    EXPECT_EQ(script->calls[0].args, "{}");
    EXPECT_PENDING(Started());

    script->Answer(0, {250, "DE"});
    EXPECT_RESOLVED(Started());
    EXPECT_EQ(published, std::vector<int>{250});
    EXPECT_EQ(wallet->Country(), "DE");
    EXPECT_EQ(Stored(), R"({"rubyCredits":250,"country":"DE"})");

    // Every resume reads it again and publishes it, also when nothing changed.
    boot.onResumed.Invoke();
    ASSERT_EQ(script->calls.size(), 2u);
    script->Answer(1, {250, "DE"});
    EXPECT_EQ(published, (std::vector<int>{250, 250}));
}

TEST_F(WalletManagerTest, OfflineTheLastKnownWalletIsPublishedOnceTheRefreshIsAnswered) {
    for (const Code offline : {Code::NotLoggedIn, Code::NoInternet}) {
        // Without this the second offline code would find the FR wallet stored by the first pass,
        // and its first start would not be one.
        PlayerPrefs::DeleteAll();
        // First start: nothing known, nothing stored.
        Start();
        script->Fail(0, offline);
        EXPECT_RESOLVED(Started());
        EXPECT_EQ(published, std::vector<int>{0});
        EXPECT_EQ(wallet->Country(), std::nullopt);
        EXPECT_EQ(Stored(), "");

        Start();
        script->Answer(0, {75, "FR"});

        // A later start: the stored wallet, though not before the refresh has been answered.
        Start();
        // The two halves of the stored wallet show up at different times: the country is readable
        // right after the boot, while the credits stay 0 until the refresh fails and 75 is
        // published.
        EXPECT_EQ(wallet->Credits().Value(), 0);
        EXPECT_EQ(wallet->Country(), "FR");
        EXPECT_TRUE(published.empty());
        script->Fail(0, offline);
        EXPECT_EQ(published, std::vector<int>{75});
        EXPECT_EQ(wallet->Country(), "FR");
        EXPECT_EQ(Stored(), R"({"rubyCredits":75,"country":"FR"})");
    }
}

TEST_F(WalletManagerTest, AForcedBalanceHoldsOfflineAndYieldsToTheBackendsNextAnswer) {
    Start();
    script->Answer(0, {30, "DE"});

    // Only the balance is forced. The country DE from the last answer stays in the stored wallet.
    wallet->ForceRefresh(120);
    EXPECT_EQ(published, (std::vector<int>{30, 120}));
    EXPECT_EQ(Stored(), R"({"rubyCredits":120,"country":"DE"})");

    boot.onResumed.Invoke();
    script->Fail(1, Code::NoInternet);
    // The failed refresh publishes the forced 120 a second time rather than going back to 30.
    EXPECT_EQ(published, (std::vector<int>{30, 120, 120}));
    EXPECT_EQ(wallet->Credits().Value(), 120);

    boot.onResumed.Invoke();
    script->Answer(2, {300, "DE"});
    EXPECT_EQ(wallet->Credits().Value(), 300);
    EXPECT_EQ(Stored(), R"({"rubyCredits":300,"country":"DE"})");

    // Known before any wallet is: no country.
    PlayerPrefs::DeleteAll();
    Start();
    wallet->ForceRefresh(5);
    EXPECT_EQ(Stored(), R"({"rubyCredits":5,"country":null})");
    EXPECT_EQ(wallet->Country(), std::nullopt);
}

TEST_F(WalletManagerTest, AnAnswerToARequestSentBeforeTheLatestForcedBalanceIsStale) {
    Start();
    script->Answer(0, {500, "DE"});
    boot.onResumed.Invoke();  // asks before the spend
    wallet->ForceRefresh(80);
    boot.onResumed.Invoke();  // asks after it

    // Call 1 went out before the balance was forced to 80, so its 500 is dropped: 80 is published
    // again and the stored wallet keeps it.
    script->Answer(1, {500, "DE"});
    EXPECT_EQ(published, (std::vector<int>{500, 80, 80}));
    EXPECT_EQ(Stored(), R"({"rubyCredits":80,"country":"DE"})");

    // Call 2 went out after the forced balance, so both its credits and its country replace what
    // was held.
    script->Answer(2, {90, "AT"});
    EXPECT_EQ(wallet->Credits().Value(), 90);
    EXPECT_EQ(wallet->Country(), "AT");
    EXPECT_EQ(Stored(), R"({"rubyCredits":90,"country":"AT"})");
}

}  // namespace
}  // namespace WalletTesting
