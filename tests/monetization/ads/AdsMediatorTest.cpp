/*
 * Checks how AdsMediator spreads adverts over the managers in its configuration, with scripted
 * managers standing behind it. Each test lists links to the FakeAds classes in a configuration
 * asset and starts an application, which makes the fakes; the test then reaches them through the
 * static `made`. It sets their readiness, calls the mediator and compares its answers with the
 * calls the fakes recorded. Start functions have to be set before the application starts,
 * readiness after it, because the fakes don't exist until then.
 */
#include "monetization/ads/AdsMediator.h"

#include <functional>
#include <thread>

#include "AdsTestSupport.h"
#include "core/app/ModuleRegistry.h"
#include "platform/engine/Application.h"
#include "support/PromiseExpectations.h"

namespace AdsTesting {

// A manager whose readiness the test sets and whose calls it reads; its start is the test's too. Each N is a class of
// its own, so that a list can name several.
template <int N>
class FakeAds : public Module, public virtual IAdsManager {
public:
    // The last one made.
    static inline FakeAds* made = nullptr;
    // The start; none: resolved at once.
    static inline std::function<IPromise<>()> start;

    FakeAds() { made = this; }
    ~FakeAds() override {
        // A newer instance may already have taken the place of this one, and its pointer must
        // survive the older one's destruction.
        if (made == this) made = nullptr;
    }

    // Read afresh at each call, so a test can change the readiness after the mediator has started.
    bool rewardedReady = false;
    bool interstitialReady = false;
    bool bannerEnabled = false;
    Strings calls;
    // The show methods below raise none of these events; a test raises them itself to see what the
    // mediator passes on.
    StatefulEvent<bool> bannerShown{false};
    Platform::Event<void(const std::string&)> showStarted, successfully, closed, attempt;
    Platform::Event<void()> loaded, requested, loadingFailed, interstitialWatched;
    Platform::Event<void(const RewardedAdErrorArgs&)> error;

    IStatefulEvent<bool>& BannerShown() override { return bannerShown; }
    Platform::Event<void(const std::string&)>& OnRewardedShowStarted() override { return showStarted; }
    Platform::Event<void()>& OnRewardedAdLoaded() override { return loaded; }
    Platform::Event<void(const std::string&)>& OnRewardedSuccessfully() override { return successfully; }
    Platform::Event<void(const std::string&)>& OnRewardedClosed() override { return closed; }
    Platform::Event<void(const std::string&)>& OnRewardedAttemptToShow() override { return attempt; }
    Platform::Event<void()>& OnRewardedAdRequested() override { return requested; }
    Platform::Event<void()>& OnRewardedAdLoadingFailed() override { return loadingFailed; }
    Platform::Event<void(const RewardedAdErrorArgs&)>& OnRewardedError() override { return error; }
    Platform::Event<void()>& OnInterstitialWatched() override { return interstitialWatched; }

    bool IsRewardedReady() const override { return rewardedReady; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    bool IsBannerEnabled() const override { return bannerEnabled; }
    void SetBannerShown(bool shown) override {
        calls.push_back(shown ? "SetBannerShown(true)" : "SetBannerShown(false)");
    }
    IPromise<Result> ShowRewarded(std::string_view id) override {
        calls.push_back("ShowRewarded(" + std::string(id) + ")");
        // In these tests the mediator's own answers are NotReady and Success, so Canceled shows
        // that the answer came from a fake.
        return Promise<Result>::Resolved(Result::Canceled);
    }
    IPromise<bool> ShowRewardedWithLoadingWindow(std::string_view id) override {
        calls.push_back("ShowRewardedWithLoadingWindow(" + std::string(id) + ")");
        return Promise<bool>::Resolved(true);
    }
    IPromise<> ShowInterstitial(std::string_view id) override {
        calls.push_back("ShowInterstitial(" + std::string(id) + ")");
        return Promise<>::Resolved();
    }

protected:
    // The function belongs to the class because the test has to set it before the instance exists.
    // A pending promise holds the start up, a rejected one makes it fail.
    IPromise<> GetInitPromise() override { return start ? start() : Promise<>::Resolved(); }
};

}  // namespace AdsTesting

TOWER_MODULE(AdsTesting::FakeAds<1>, OrvaneFramework::IAdsManager)
TOWER_MODULE(AdsTesting::FakeAds<2>, OrvaneFramework::IAdsManager)
TOWER_MODULE(AdsTesting::FakeAds<3>, OrvaneFramework::IAdsManager)

namespace AdsTesting {
namespace {

using First = FakeAds<1>;
using Second = FakeAds<2>;
using Third = FakeAds<3>;

// The link carries no configuration of its own: a fake takes its set-up from the static start
// function and from its fields.
template <class C>
ModuleLink LinkTo() {
    return ModuleLink::Create<IAdsManager>(ModuleRegistry::Class<C>());
}

class AdsMediatorTest : public AdsTest {
protected:
    // The start functions are static and would otherwise reach the next test, along with the
    // promises they captured. The base comes last, since it ends the application and then the
    // engine's test bench.
    void TearDown() override {
        First::start = Second::start = Third::start = nullptr;
        for (const auto id : registrations_) Platform::Resources::Unregister(id);
        AdsTest::TearDown();
    }
    // Adds the mediator over the managers of the links, in order.
    void AddMediator(std::vector<ModuleLink> links) {
        // Counts across all tests of the process, giving "Tests/AdsMediatorConfig1", then
        // "Tests/AdsMediatorConfig2". A table test adds one mediator per case and unregisters them
        // all only in TearDown, so a fixed path would be registered twice.
        static int made = 0;
        const std::string path = "Tests/AdsMediatorConfig" + std::to_string(++made);
        // The links are captured by copy, because the asset is built when the path is loaded,
        // after this function has returned.
        registrations_.push_back(Platform::Resources::Register(path, [links] {
            auto asset = std::make_unique<AdsMediatorConfig>();
            asset->adManagers = links;
            return asset;
        }));
        factory().Add(
            ModuleLink::Create<IAdsManager>(ModuleRegistry::Class<AdsMediator>(), {}, ModuleConfigLink(path)));
    }
    void StartMediatorOverTwo() {
        AddMediator({LinkTo<First>(), LinkTo<Second>()});
        Start();
    }
    // Needs a started application. The mediator is found even if its own start failed, which the
    // test without a configuration relies on.
    AdsMediator& mediator() { return *AdsApp::Main().GetModule<AdsMediator>(); }

    std::vector<Platform::Resources::RegistrationId> registrations_;
};

TEST_F(AdsMediatorTest, EachShowGoesToTheFirstReadyManager) {
    struct Case {
        const char* name;
        bool firstReady;
        bool secondReady;
        // The calls expected on each fake, in order; an empty list means that the fake must not be
        // asked at all.
        Strings first;
        Strings second;
        // Expected for rewarded and interstitial alike, since each case gives a fake the same
        // readiness for both.
        bool rewardedReady;
        std::optional<Result> rewarded;
        bool interstitialRejected;
    };
    const Case cases[] = {
        {"second ready",
         false,
         true,
         {},
         {"ShowRewarded(a)", "ShowRewardedWithLoadingWindow(b)", "ShowInterstitial(c)"},
         true,
         Result::Canceled,
         false},
        {"both ready",
         true,
         true,
         {"ShowRewarded(a)", "ShowRewardedWithLoadingWindow(b)", "ShowInterstitial(c)"},
         {},
         true,
         Result::Canceled,
         false},
        // The loading window of the first waits for an advert; the others have nobody to ask.
        {"none ready", false, false, {"ShowRewardedWithLoadingWindow(b)"}, {}, false, Result::NotReady, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the factory as well, so each case has one mediator and fresh, unready fakes with
        // no recorded calls.
        Restart();
        StartMediatorOverTwo();
        ASSERT_EQ(mediator().Managers().size(), 2u);
        First::made->rewardedReady = First::made->interstitialReady = c.firstReady;
        Second::made->rewardedReady = Second::made->interstitialReady = c.secondReady;
        EXPECT_EQ(mediator().IsRewardedReady(), c.rewardedReady);
        EXPECT_EQ(mediator().IsInterstitialReady(), c.rewardedReady);
        // ValueOf gives nothing while a promise is pending, so this also checks that the show has
        // settled at once.
        EXPECT_EQ(ValueOf(mediator().ShowRewarded("a")), c.rewarded);
        EXPECT_EQ(ValueOf(mediator().ShowRewardedWithLoadingWindow("b")), true);
        const IPromise<> interstitial = mediator().ShowInterstitial("c");
        // Stays without a value if the show resolves. A rejection with an empty message gives "",
        // which the comparison below tells apart from no rejection.
        std::optional<std::string> message;
        interstitial.Catch([&](const std::exception_ptr& e) { message = TestSupport::MessageOf(e); });
        // A plain exception without a message of its own.
        EXPECT_EQ(message, c.interstitialRejected ? std::optional<std::string>("") : std::nullopt);
        EXPECT_EQ(First::made->calls, c.first);
        EXPECT_EQ(Second::made->calls, c.second);
    }
}

TEST_F(AdsMediatorTest, WithoutManagersEveryShowTakesItsBranchForNone) {
    AddMediator({});
    Start();
    EXPECT_TRUE(mediator().Managers().empty());
    EXPECT_FALSE(mediator().IsRewardedReady());
    EXPECT_FALSE(mediator().IsBannerEnabled());
    EXPECT_EQ(ValueOf(mediator().ShowRewarded("a")), Result::NotReady);
    // With an empty list there is no first manager to wait in the loading window, so the answer is
    // false. When managers exist but none is ready, the first one is still asked and its true
    // comes back.
    EXPECT_EQ(ValueOf(mediator().ShowRewardedWithLoadingWindow("a")), false);
    EXPECT_REJECTED(mediator().ShowInterstitial("a"));
    // Has no manager to go to, and must neither fail nor change the reported state.
    mediator().SetBannerShown(true);
    EXPECT_FALSE(mediator().BannerShown().Value());
}

TEST_F(AdsMediatorTest, TheManagersAreMadeOneAfterAnotherAndOneThatFailsIsLeftOut) {
    auto firstStart = Promise<>::Create();
    // The copy shares its state with `firstStart`, so resolving that one later lets the first
    // manager finish.
    First::start = [firstStart] { return IPromise<>(firstStart); };
    Third::start = [] { return Promise<>::Rejected(TestSupport::Error("no network")); };
    AddMediator({LinkTo<First>(), LinkTo<Third>(), LinkTo<Second>()});
    // Start() isn't used here because it expects the application to be ready on return, while this
    // one must stay pending.
    network();
    const IPromise<> ready = AdsApp::Create(&boot, logger, factory(), false);
    EXPECT_PENDING(ready);
    EXPECT_NE(First::made, nullptr);
    // The second fake isn't even constructed while the first is still starting.
    EXPECT_EQ(Second::made, nullptr);
    // Sets off the rest within this call: the third is rejected and passed over, then the second
    // is made, and the application becomes ready.
    firstStart.Resolve();
    EXPECT_RESOLVED(ready);
    ASSERT_NE(Second::made, nullptr);
    EXPECT_EQ(mediator().Managers(), (std::vector<IAdsManager*>{First::made, Second::made}));
}

TEST_F(AdsMediatorTest, WithoutItsConfigurationTheMediatorFailsToStart) {
    // Nothing is registered under this path, so the configuration can't be loaded. Start() still
    // expects the application to become ready: a module that fails is logged and doesn't stop it.
    factory().Add(
        ModuleLink::Create<IAdsManager>(ModuleRegistry::Class<AdsMediator>(), {}, ModuleConfigLink("Tests/Nothing")));
    Start();
    EXPECT_FALSE(mediator().Initialized());
    EXPECT_TRUE(std::any_of(logger.lines.begin(), logger.lines.end(), [](const std::string& line) {
        return line.find("Cannot initialize module") != std::string::npos;
    }));
}

TEST_F(AdsMediatorTest, TheBannerIsDrivenThroughTheFirstManagerAndFollowsAnyManager) {
    StartMediatorOverTwo();
    // Only the second manager has its banner enabled, and that is enough for the mediator.
    Second::made->bannerEnabled = true;
    EXPECT_TRUE(mediator().IsBannerEnabled());
    mediator().SetBannerShown(true);
    EXPECT_EQ(First::made->calls, Strings{"SetBannerShown(true)"});
    EXPECT_TRUE(Second::made->calls.empty());
    Second::made->bannerShown.SetValue(true);
    EXPECT_TRUE(mediator().BannerShown().Value());
    // The first fake's value was false all along and the second's is still true, so the mediator
    // follows the latest report, not a combination of the two.
    First::made->bannerShown.SetValue(false);
    EXPECT_FALSE(mediator().BannerShown().Value());
}

TEST_F(AdsMediatorTest, EveryManagersEventsAreRaisedAgainOnTheThreadTheyCameOn) {
    StartMediatorOverTwo();
    // Drops whatever the start logged, so that the comparison covers only the events of the
    // thread.
    events.Take();
    std::thread([] {
        auto& first = *First::made;
        auto& second = *Second::made;
        first.attempt("a");
        second.showStarted("b");
        first.closed("c");
        second.successfully("d");
        first.requested();
        second.loaded();
        first.error({"e", "failed_to_load", "Timeout"});
        second.loadingFailed();
        first.interstitialWatched();
    }).join();
    // No frame has run since the thread ended, so events held back for the main thread would be
    // missing here.
    EXPECT_EQ(events.Take(),
              (Strings{"Attempt(a)", "ShowStarted(b)", "Closed(c)", "Successfully(d)", "Requested", "Loaded",
                       "Error(e, failed_to_load, Timeout)", "LoadingFailed", "InterstitialWatched"}));
    EXPECT_FALSE(events.AllOnMainThread());
}

class AdsMediatorInEditorTest : public AdsMediatorTest {
public:
    // Set in the constructor, because the engine's options are read during SetUp, before the test
    // body runs.
    AdsMediatorInEditorTest() { platform = Platform::RuntimePlatform::LinuxEditor; }
};

TEST_F(AdsMediatorInEditorTest, InsideTheEditorShowsSucceedAtOnceWithoutAManager) {
    StartMediatorOverTwo();
    events.Take();
    // Both fakes are unready, so this answer is the mediator's own.
    EXPECT_TRUE(mediator().IsRewardedReady());
    EXPECT_TRUE(mediator().IsInterstitialReady());
    EXPECT_FALSE(mediator().IsBannerEnabled());
    EXPECT_EQ(ValueOf(mediator().ShowRewarded("a")), Result::Success);
    EXPECT_EQ(ValueOf(mediator().ShowRewardedWithLoadingWindow("a")), true);
    EXPECT_RESOLVED(mediator().ShowInterstitial("a"));
    EXPECT_TRUE(First::made->calls.empty());
    EXPECT_TRUE(Second::made->calls.empty());
    // A show inside the editor settles its promise without raising an advert event, not even a
    // success.
    EXPECT_TRUE(events.Take().empty());
}

}  // namespace
}  // namespace AdsTesting
