/*
 * Drives the advert calls of the facade against scripted adverts: rewarded adverts, the
 * interstitials that follow them or follow a refusal, the banner, and the configuration that sets
 * how often. Most tests boot, set the frequencies, make calls in sequence and compare each
 * outcome, turned into text, with the calls the adverts module received. Rewarded adverts and
 * refusals are counted separately, and the counts live on between calls, so the order of steps
 * within a test matters.
 */
#include "KlemborTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>

#include "platform/engine/Debug.h"
#include "support/PromiseExpectations.h"

namespace KlemborTesting {
namespace {

using KlemborSDK::Klembor;
using KlemborSDK::KlemborConfig;

// The outcome of a settled promise: "resolved", "resolved true", or "rejected: <message>".
template <class T>
std::string Outcome(const IPromise<T>& promise) {
    // Remains "pending" if neither handler has run by the return, which fails the comparison. Pass
    // a promise that is already settled: the handlers refer to this local.
    std::string outcome = "pending";
    // A void promise hands its handler no value, so the two forms cannot share one lambda.
    if constexpr (std::is_void_v<T>) {
        promise.Done([&] { outcome = "resolved"; });
    } else {
        promise.Done([&](const T& value) { outcome = std::string("resolved ") + (value ? "true" : "false"); });
    }
    promise.Catch([&](const std::exception_ptr& error) { outcome = "rejected: " + TestSupport::MessageOf(error); });
    return outcome;
}

class KlemborAdsTest : public KlemborTest {
protected:
    // The settings every country gets, or the listed ones.
    static void Frequencies(KlemborConfig::InterstitialsConfig& settings, int afterRefused, int afterRewarded) {
        // The refusal frequency comes first: a call with 1, 3 means after every refusal and after
        // every third counted rewarded advert.
        settings.adFrequencyAfterRewardedAdRefused = afterRefused;
        settings.adFrequencyAfterRewardedAd = afterRewarded;
    }
    // A reference to the loaded configuration itself, so what a test writes through it applies to
    // the next call of the facade.
    static KlemborConfig& Config() { return Klembor::Config(); }
};

TEST_F(KlemborAdsTest, AnInterstitialFollowsEveryNthCountedRewardedAdvert) {
    Boot();
    // The 3 is what the steps count towards. The 1 would bring an interstitial at once, yet the
    // unwatched advert of the second row gets none: ShowRewardedAd does not go by the refusal
    // frequency.
    Frequencies(Config().defaultInterstitialsConfig, 1, 3);
    const std::exception_ptr failed = TestSupport::Error("No fill");
    struct Step {
        bool showInterstitialAfter;
        bool watched;
        // Null: the interstitial, when one is due, is shown.
        std::exception_ptr interstitial;
        // Tells of the rewarded advert alone: the fourth row still expects "resolved true"
        // although its interstitial fails.
        const char* result;
        // A running total for the whole test, failed attempts included.
        std::size_t interstitials;
    };
    // The count goes to 1 and 2, stays at 2 in the third row, which passes false, and reaches 3 in
    // the fourth, where the first interstitial is due.
    const Step steps[] = {
        {true, true, nullptr, "resolved true", 0},
        // A refused rewarded advert counts too.
        {true, false, nullptr, "resolved false", 0},
        {false, true, nullptr, "resolved true", 0},
        // The third counted one: an interstitial that fails keeps the count, so the next one tries again.
        {true, true, failed, "resolved true", 1},
        {true, true, nullptr, "resolved true", 2},
        // The count started again: the next two are not followed by one.
        {true, true, nullptr, "resolved true", 2},
        {true, true, nullptr, "resolved true", 2},
        {true, true, nullptr, "resolved true", 3},
    };
    // The rows run in one boot and depend on the counts left by those before them; the trace names
    // the row that failed.
    int step = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(step++);
        Ads().loadingWindowAnswer = s.watched;
        // An empty script lets the interstitial succeed, so a failure is set up for its own row
        // and does not carry over.
        Ads().interstitialScript.clear();
        if (s.interstitial) Ads().interstitialScript = {s.interstitial};
        EXPECT_EQ(Outcome(Klembor::ShowRewardedAd(std::nullopt, s.showInterstitialAfter)), s.result);
        EXPECT_EQ(Ads().interstitialCalls.size(), s.interstitials);
    }
    // A call without a placement goes out as "general_ad", for the rewarded advert and for the
    // interstitial after it.
    EXPECT_EQ(Ads().loadingWindowCalls, Strings(8, "general_ad"));
    EXPECT_EQ(Ads().interstitialCalls, Strings(3, "general_ad"));

    // Removed adverts fail the interstitial ("Ads are removed!"), which keeps the count as well.
    Frequencies(Config().defaultInterstitialsConfig, 1, 1);
    // With a frequency of 1 an interstitial is due at once, but it is refused before it reaches
    // the module: the calls stay at 3 while the rewarded advert still plays.
    Klembor::SetAdsRemoved([] { return true; });
    EXPECT_EQ(Outcome(Klembor::ShowRewardedAd("x2_reward", true)), "resolved true");
    EXPECT_EQ(Ads().interstitialCalls.size(), 3u);
    EXPECT_EQ(Ads().loadingWindowCalls.back(), "x2_reward");
}

TEST_F(KlemborAdsTest, TheInterstitialAfterARewardedAdvertHasTheCallersPlacement) {
    Boot();
    // At 1 the first counted advert is already due, so a single call shows which placement is
    // passed on.
    Frequencies(Config().defaultInterstitialsConfig, 1, 1);
    Klembor::ShowRewardedAd("fortune_wheel", true);
    EXPECT_EQ(Ads().interstitialCalls, Strings{"fortune_wheel"});
}

TEST_F(KlemborAdsTest, AFrequencyOfZeroCountsNothing) {
    Boot();
    Frequencies(Config().defaultInterstitialsConfig, 0, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Outcome(Klembor::ShowRewardedAd("x2_reward", true)), "resolved true");
        EXPECT_EQ(Outcome(Klembor::ShowInterstitialAfterRewardedAdRefused("x2_reward")),
                  "rejected: Frequency counter is zero. Skipping...");
    }
    EXPECT_TRUE(Ads().interstitialCalls.empty());
    // Turned on again, the counts start where they were: nothing was counted.
    Frequencies(Config().defaultInterstitialsConfig, 2, 2);
    // This refusal is the first one counted, hence 1/2. Had the three above been counted, the
    // frequency of 2 would have been reached and an interstitial shown.
    EXPECT_EQ(Outcome(Klembor::ShowInterstitialAfterRewardedAdRefused()),
              "rejected: Frequency counter is in progress. 1/2. Skipping...");
}

TEST_F(KlemborAdsTest, AnInterstitialFollowsEveryNthRefusal) {
    Boot();
    Frequencies(Config().defaultInterstitialsConfig, 2, 1);
    const std::exception_ptr failed = TestSupport::Error("No fill");
    struct Step {
        std::exception_ptr interstitial;
        // Here the promise is that of the interstitial, so a skipped or failed one rejects, unlike
        // the call that shows a rewarded advert.
        const char* result;
        std::size_t interstitials;
    };
    const Step steps[] = {
        {nullptr, "rejected: Frequency counter is in progress. 1/2. Skipping...", 0},
        {failed, "rejected: No fill", 1},
        // The count stayed at 2: the next refusal shows one again.
        {nullptr, "resolved", 2},
        {nullptr, "rejected: Frequency counter is in progress. 1/2. Skipping...", 2},
    };
    int step = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(step++);
        Ads().interstitialScript.clear();
        if (s.interstitial) Ads().interstitialScript = {s.interstitial};
        EXPECT_EQ(Outcome(Klembor::ShowInterstitialAfterRewardedAdRefused("bonus_skin")), s.result);
        EXPECT_EQ(Ads().interstitialCalls.size(), s.interstitials);
    }
    EXPECT_EQ(Ads().interstitialCalls, Strings(2, "bonus_skin"));
}

// The settings are chosen by the wallet's country at each call; both share the counters.
struct CountryCase {
    const char* name;
    bool wallet;
    std::optional<std::string> country;
    // The number after the slash tells which settings were used: 3 for the listed countries, 2 for
    // the others.
    const char* refusal;
};
// GoogleTest finds this by the type's namespace and prints the name of a failing case instead of
// its bytes.
void PrintTo(const CountryCase& c, std::ostream* os) { *os << c.name; }

class KlemborCountryTest : public KlemborAdsTest, public ::testing::WithParamInterface<CountryCase> {};

TEST_P(KlemborCountryTest, ListedCountriesHaveTheirOwnSettings) {
    const CountryCase& c = GetParam();
    // Set before Boot, which decides the modules there are.
    fakes.wallet = c.wallet;
    Boot();
    Config().customCountries = {"GB", "US"};
    Frequencies(Config().customInterstitialsConfig, 3, 3);
    Frequencies(Config().defaultInterstitialsConfig, 2, 2);
    // Without the wallet module the case's "US" is not applied, so the default settings hold
    // although that country is listed.
    if (c.wallet) Wallet().country = c.country;
    EXPECT_EQ(Outcome(Klembor::ShowInterstitialAfterRewardedAdRefused()), c.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Countries, KlemborCountryTest,
    ::testing::Values(
        CountryCase{"Listed", true, "US", "rejected: Frequency counter is in progress. 1/3. Skipping..."},
        CountryCase{"Unlisted", true, "FR", "rejected: Frequency counter is in progress. 1/2. Skipping..."},
        // Compared as written: a listed name in other letters is another country.
        CountryCase{"OtherCase", true, "us", "rejected: Frequency counter is in progress. 1/2. Skipping..."},
        CountryCase{"NoCountryYet", true, std::nullopt, "rejected: Frequency counter is in progress. 1/2. Skipping..."},
        CountryCase{"NoWalletModule", false, "US", "rejected: Frequency counter is in progress. 1/2. Skipping..."}),
    [](const ::testing::TestParamInfo<CountryCase>& info) { return std::string(info.param.name); });

TEST_F(KlemborAdsTest, WithoutAnAdsModuleThereAreNoAdverts) {
    fakes.ads = false;
    Boot();
    // Drops what the boot logged, so the six errors below match the six calls of the facade one
    // for one.
    log().Clear();
    // With no module the rewarded advert resolves as not watched instead of rejecting, whereas the
    // interstitial rejects.
    EXPECT_EQ(Outcome(Klembor::ShowRewardedAd("x2_reward", true)), "resolved false");
    EXPECT_EQ(Outcome(Klembor::ShowInterstitial("x2_reward")), "rejected: There is no IAdsManager module");
    EXPECT_FALSE(Klembor::IsRewardedReady());
    EXPECT_FALSE(Klembor::IsInterstitialReady());
    EXPECT_NO_THROW(Klembor::SetBannerShown(true));
    EXPECT_FALSE(Klembor::IsBannerShown().Value());
    // Each lookup of the missing module says so.
    EXPECT_EQ(Errors(), Strings(6,
                                "Cannot get module <b>IAdsManager</b>! Not ready yet. Consider adding a "
                                "dependency to calling module"));
}

TEST_F(KlemborAdsTest, RemovedAdvertsHideTheBannerAndRefuseInterstitials) {
    Boot();
    Klembor::SetBannerShown(true);
    EXPECT_TRUE(Klembor::IsBannerShown().Value());
    bool removed = false;
    Klembor::SetAdsRemoved([&] { return removed; });
    EXPECT_TRUE(Klembor::IsBannerShown().Value());

    removed = true;
    // Registering the predicate also applies it: with the flag now true this call is enough to
    // take the banner down.
    Klembor::SetAdsRemoved([&] { return removed; });
    EXPECT_FALSE(Klembor::IsBannerShown().Value());
    Klembor::SetBannerShown(true);
    EXPECT_FALSE(Klembor::IsBannerShown().Value());
    EXPECT_EQ(Outcome(Klembor::ShowInterstitial()), "rejected: Ads are removed!");
    EXPECT_TRUE(Ads().interstitialCalls.empty());

    // The predicate is asked at each call.
    removed = false;
    Klembor::SetBannerShown(true);
    EXPECT_TRUE(Klembor::IsBannerShown().Value());
    EXPECT_EQ(Outcome(Klembor::ShowInterstitial()), "resolved");
    EXPECT_THROW(Klembor::SetAdsRemoved(nullptr), Platform::ArgumentNullException);
}

TEST_F(KlemborAdsTest, TheConfigurationIsTheAssetsAndReloadsOnceDestroyed) {
    // No boot is needed to read the configuration. This reference is good only until the object is
    // destroyed below; after that Config() must be called again.
    const KlemborConfig& config = Config();
    EXPECT_EQ(config.customCountries, (Strings{"US", "GB", "CA", "AU"}));
    EXPECT_EQ(config.defaultInterstitialsConfig.adFrequencyAfterRewardedAd, 2);
    EXPECT_EQ(&Config(), &config);
    // Marks the loaded object: four countries afterwards mean that it was loaded anew and not
    // handed out again.
    Config().customCountries.clear();
    Platform::Object::Destroy(&Klembor::Config());
    Frame();
    EXPECT_EQ(Config().customCountries.size(), 4u);
}

class KlemborWithoutConfigTest : public KlemborAdsTest {
protected:
    Platform::Testing::HeadlessOptions Options() override {
        auto options = KlemborAdsTest::Options();
        // A folder meant not to exist, so that loading the configuration finds nothing.
        options.engine.assetsFolder = std::filesystem::temp_directory_path() / "klembor-no-assets";
        return options;
    }
};

TEST_F(KlemborWithoutConfigTest, AMissingConfigurationGivesTheDefaultsAndOneErrorLine) {
    const KlemborConfig& config = Config();
    // The second call must add no error line: the default object made by the first is kept.
    Config();
    EXPECT_TRUE(config.customCountries.empty());
    EXPECT_EQ(config.defaultInterstitialsConfig.adFrequencyAfterRewardedAd, 1);
    EXPECT_EQ(config.defaultInterstitialsConfig.adFrequencyAfterRewardedAdRefused, 1);
    EXPECT_EQ(config.customInterstitialsConfig.adFrequencyAfterRewardedAd, 1);
    EXPECT_EQ(Errors(), Strings{"Configs/KlemborConfig not found; the interstitials follow the default settings"});
}

}  // namespace
}  // namespace KlemborTesting
